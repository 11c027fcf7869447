// The handle of a real-time listener. Stop() ends it: nothing is delivered
// afterwards, not even a snapshot already queued for the main thread.
// Stopping twice, or stopping an empty handle, does nothing. Call it on the
// main thread, where snapshots are delivered. Dropping the handle does not
// stop the listener; closing the store does.
#pragma once

#include <memory>

namespace cloud {

class DocumentStore;
struct ListenerState;

class ListenerRegistration {
 public:
  ListenerRegistration() = default;
  ListenerRegistration(std::shared_ptr<ListenerState> state, std::weak_ptr<DocumentStore> store)
      : state_(std::move(state)), store_(std::move(store)) {}

  void Stop();
  // False once stopped or ended by an error.
  bool IsActive() const;

 private:
  std::shared_ptr<ListenerState> state_;
  std::weak_ptr<DocumentStore> store_;
};

}  // namespace cloud
