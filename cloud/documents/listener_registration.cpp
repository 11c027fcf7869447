/*
 * Ends a listener by marking its shared state stopped, dropping the callbacks and then removing it
 * from the store if that still exists.
 */
#include "cloud/documents/listener_registration.h"

#include "cloud/documents/document_store.h"

namespace cloud {

void ListenerRegistration::Stop() {
  // The exchange lets only the first call through.
  if (!state_ || state_->stopped.exchange(true)) return;
  state_->on_document = nullptr;
  state_->on_query = nullptr;
  state_->on_error = nullptr;
  if (auto store = store_.lock()) store->Unlisten(state_->id);
}

bool ListenerRegistration::IsActive() const {
  return state_ && !state_->stopped;
}

}  // namespace cloud
