/*
 * Keeps the current store and the settings that outlive it, and decides for each request whether
 * it may go ahead and as whom. Admit returns that decision as an Admission, which carries the
 * store, the caller and any hold, and which StartListener acts on. mutex_ guards the store
 * pointer, identity source, clock, hooks and the error given while closed. The clock and hooks are
 * remembered here so that Open can give them to each new store.
 */
#include "cloud/documents/documents_client.h"

#include "cloud/faults.h"
#include "engine/core/main_thread.h"

#include <algorithm>

namespace cloud {

// The order settles which error wins: an injected fault, then invalid arguments, then a closed
// store. A delay or a withheld snapshot does not end the request; it is recorded in `hold` and the
// later checks still apply.
DocumentsClient::Admission DocumentsClient::Admit(std::string_view op, std::string_view path,
                                                  const engine::Status& valid, bool server) {
  Admission a;
  // Faults stand for what a player's device sees; the server's own writes
  // (triggers, tools) never take them.
  if (auto fault = server ? std::nullopt : Faults::Take(op, path)) {
    switch (fault->kind) {
      case Fault::Kind::Fail:
        a.refusal = fault->error;
        return a;
      case Fault::Kind::Cancel:
        a.cancelled = true;
        return a;
      case Fault::Kind::Delay:
        a.hold.delay_frames = fault->frames;
        break;
      case Fault::Kind::NoSnapshot:
        a.hold.never = true;
        break;
    }
  }
  if (!valid.ok()) {
    a.refusal = valid;
    return a;
  }
  std::function<std::string()> identity;
  {
    std::lock_guard lock(mutex_);
    a.store = store_;
    if (!a.store) {
      a.refusal = closed_error_;
      return a;
    }
    // The source is copied under the lock and called after it, so one that calls back into this
    // client does not meet a mutex held by its own thread.
    identity = identity_;
  }
  a.caller.server = server;
  if (!server && identity) a.caller.uid = identity();
  return a;
}

// The old store is closed first, so a failed open leaves none open. Its error replaces the general
// one set by Close, and later requests then report why the open failed.
engine::Status DocumentsClient::Open(const std::string& folder, int busy_ms) {
  Close();
  auto opened = DocumentStore::Open(folder, busy_ms);
  std::lock_guard lock(mutex_);
  if (!opened.ok()) {
    closed_error_ = opened.error();
    return opened.error();
  }
  std::shared_ptr<DocumentStore> store = std::move(opened).value();
  // Clock and hooks are in place before store_ is set, so no request can reach the store without
  // them.
  if (clock_) store->SetClock(clock_);
  for (auto& [name, hook] : hooks_) store->AddCommitHook(name, hook);
  store_ = std::move(store);
  return engine::Ok();
}

void DocumentsClient::Close() {
  std::shared_ptr<DocumentStore> store;
  {
    // The lock ends before the store is closed, because triggers finishing their work take the
    // same mutex when they write.
    std::lock_guard lock(mutex_);
    store = store_;
  }
  // Closed while still reachable, so that triggers finishing their work
  // during the close can still write through this client.
  if (store) store->Close();
  std::lock_guard lock(mutex_);
  // Another thread may have opened a new store meanwhile; comparing the pointers keeps that one.
  if (store_ == store) store_ = nullptr;
  closed_error_ = engine::Error(engine::ErrorKind::kUnavailable, "the document store is not open");
}

bool DocumentsClient::IsOpen() {
  std::lock_guard lock(mutex_);
  return store_ != nullptr;
}

std::shared_ptr<DocumentStore> DocumentsClient::Store() {
  std::lock_guard lock(mutex_);
  return store_;
}

void DocumentsClient::SetIdentitySource(std::function<std::string()> source) {
  std::lock_guard lock(mutex_);
  identity_ = std::move(source);
}

void DocumentsClient::SetClock(std::function<Timestamp()> clock) {
  std::lock_guard lock(mutex_);
  clock_ = clock;
  if (store_) store_->SetClock(std::move(clock));
}

// A hook with a known name takes the old one's place in the list, so it keeps its position when a
// later Open adds the hooks again.
void DocumentsClient::AddCommitHook(std::string name,
                                    std::function<void(const DocumentChange&)> hook) {
  std::lock_guard lock(mutex_);
  auto same =
      std::find_if(hooks_.begin(), hooks_.end(), [&](const auto& h) { return h.first == name; });
  if (same != hooks_.end())
    same->second = hook;
  else
    hooks_.emplace_back(name, hook);
  if (store_) store_->AddCommitHook(std::move(name), std::move(hook));
}

// Closing comes first, so triggers that finish during it still find the settings in place.
void DocumentsClient::Reset() {
  Close();
  std::lock_guard lock(mutex_);
  identity_ = nullptr;
  clock_ = nullptr;
  hooks_.clear();
}

ListenerRegistration DocumentsClient::StartListener(const Admission& a,
                                                    std::shared_ptr<ListenerState> state) {
  if (a.Refused()) {
    engine::Error error =
        a.cancelled ? engine::Error(engine::ErrorKind::kCancelled, "the listener was cancelled")
                    : a.refusal.error();
    // The refusal is reported from a posted call, so on_error does not run before the caller has
    // its registration. If the listener is stopped by then, nothing is reported; otherwise the
    // callbacks are let go, which frees what they captured.
    engine::MainThread::Post([state, error] {
      if (state->stopped.exchange(true)) return;
      auto on_error = std::move(state->on_error);
      state->on_document = nullptr;
      state->on_query = nullptr;
      if (on_error) on_error(error);
    });
    return ListenerRegistration(state, {});
  }
  // These fields must be filled before Listen, which hands the state over to the store.
  state->id = a.store->NextListenerId();
  state->caller = a.caller;
  state->hold = a.hold;
  a.store->Listen(state);
  return ListenerRegistration(state, a.store);
}

}  // namespace cloud
