// The state a Documents handle and every reference made from it share: the
// open store (or why there is none), where the signed-in user comes from,
// and the settings that outlive a reopen. Internal to cloud/documents.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/documents/document_store.h"
#include "cloud/documents/listener_registration.h"

namespace cloud {

class DocumentsClient {
 public:
  // What a request needs before it is queued: the store, who asks, and any
  // armed fault. `refusal` is set when the request ends at once.
  struct Admission {
    std::shared_ptr<DocumentStore> store;
    Caller caller;
    Hold hold;
    engine::Status refusal;
    bool cancelled = false;
    bool Refused() const { return cancelled || !refusal.ok(); }
  };

  // Asks Faults first (unless `server`), then checks `invalid` (a bad path
  // or bad data), then that the store is open.
  Admission Admit(std::string_view op, std::string_view path, const engine::Status& valid,
                  bool server);

  template <class T>
  static engine::Task<T> Refuse(const Admission& a) {
    if (a.cancelled) return engine::Task<T>::FromCanceled();
    return engine::Task<T>::FromError(a.refusal.error());
  }

  // Starts a listener whose target fields are filled in: a refused
  // admission delivers its error once on the main thread instead.
  static ListenerRegistration StartListener(const Admission& a,
                                            std::shared_ptr<ListenerState> state);

  engine::Status Open(const std::string& folder, int busy_ms);
  void Close();
  bool IsOpen();
  std::shared_ptr<DocumentStore> Store();

  void SetIdentitySource(std::function<std::string()> source);
  void SetClock(std::function<Timestamp()> clock);
  void AddCommitHook(std::string name, std::function<void(const DocumentChange&)> hook);
  void Reset();  // closed, nobody signed in, system clock, no hooks

 private:
  std::mutex mutex_;
  std::shared_ptr<DocumentStore> store_;
  engine::Error closed_error_{engine::ErrorKind::kUnavailable, "the document store is not open"};
  std::function<std::string()> identity_;
  std::function<Timestamp()> clock_;
  std::vector<std::pair<std::string, std::function<void(const DocumentChange&)>>> hooks_;
};

}  // namespace cloud
