/*
 * Forwards the public database handle's calls to a shared DocumentsClient, which holds the store
 * and its settings. The handle itself adds a server flag, which it passes on to the references it
 * creates. Settings made through one handle therefore apply to all its copies, while the flag
 * belongs to the single handle.
 */
#include "cloud/documents/documents.h"

#include <mutex>

#include "cloud/documents/documents_client.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"

namespace cloud {

Documents::Documents() : client_(std::make_shared<DocumentsClient>()) {}

// call_once keeps the reset from being registered again at later calls. The reset empties the
// client but does not replace it, so handles copied earlier still reach the same client after a
// new Open.
Documents& Documents::DefaultInstance() {
  static Documents instance;
  static std::once_flag registered;
  std::call_once(registered, [] {
    engine::ProcessState::Register("cloud::Documents", [] { instance.client_->Reset(); });
  });
  return instance;
}

engine::Status Documents::Open(const std::string& folder, int busy_ms) {
  return client_->Open(folder, busy_ms);
}
void Documents::Close() {
  client_->Close();
}
bool Documents::IsOpen() const {
  return client_->IsOpen();
}

void Documents::SetIdentitySource(std::function<std::string()> source) {
  client_->SetIdentitySource(std::move(source));
}

void Documents::SetServerClock(std::function<Timestamp()> clock) {
  client_->SetClock(std::move(clock));
}

void Documents::AddCommitHook(
    std::string name, std::function<void(const DocumentChange&, const Documents& server)> hook) {
  // Weak, so that a hook never keeps its own database alive.
  std::weak_ptr<DocumentsClient> weak = client_;
  client_->AddCommitHook(std::move(name),
                         [weak, hook = std::move(hook)](const DocumentChange& change) {
                           // The lock holds the client for the length of the hook; if it is
                           // already gone, the change is dropped without calling the hook.
                           auto client = weak.lock();
                           if (!client) return;
                           hook(change, Documents(client, true));
                           // The worker must never drop the last reference: that would destroy
                           // the store, and join the worker, from the worker itself.
                           if (client.use_count() == 1) engine::MainThread::Post([client] {});
                         });
}

// The copy shares the client, and the handle it was made from keeps its own flag.
Documents Documents::AsServer() const {
  Documents d = *this;
  d.server_ = true;
  return d;
}

DocumentReference Documents::Document(std::string_view path) const {
  return DocumentReference(client_, server_, std::string(path));
}

CollectionReference Documents::Collection(std::string_view path) const {
  return CollectionReference(client_, server_, std::string(path));
}

// Without an open store the returned task has already failed, and `fn` is not called.
engine::Task<std::string> Documents::Inspect(std::function<std::string(DocumentTable&)> fn) const {
  auto store = client_->Store();
  if (!store)
    return engine::Task<std::string>::FromError(
        engine::Error(engine::ErrorKind::kUnavailable, "the document store is not open"));
  return store->Inspect(std::move(fn));
}

}  // namespace cloud
