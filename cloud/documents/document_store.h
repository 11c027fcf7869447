// One open document database: the SQLite file, the worker thread that does
// all of its work, and the real-time listeners. Requests are queued to the
// worker and complete their tasks there (or, for a delayed request, on the
// main thread some frames later); listener snapshots are posted to the main
// thread. Closing joins the worker; requests still queued are cancelled and
// listeners end, so nothing waits for ever.
//
// Another process may share the file: while a listener is open the worker
// polls SQLite's data version every 100 ms and refreshes every listener when
// it moved.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cloud/documents/access_rules.h"
#include "cloud/documents/document_snapshot.h"
#include "cloud/documents/document_table.h"
#include "cloud/documents/document_write.h"
#include "cloud/documents/query_criteria.h"
#include "cloud/documents/query_snapshot.h"
#include "engine/core/task.h"

namespace cloud {

// A committed change, as server-side triggers see it.
struct DocumentChange {
  std::string path;
  std::optional<Map> before;
  std::optional<Map> after;
};

// How a request's completion is held back by an armed fault.
struct Hold {
  int delay_frames = 0;  // complete this many main-thread frames late
  bool never = false;    // never complete (until the store closes)
};

// Shared between a listener's handle, the worker and the main thread.
struct ListenerState {
  uint64_t id = 0;
  Caller caller;
  bool is_query = false;
  std::string document_path;
  QueryCriteria query;
  Hold hold;

  // Touched on the main thread only (delivery and Stop).
  std::atomic<bool> stopped{false};
  std::function<void(const DocumentSnapshot&)> on_document;
  std::function<void(const QuerySnapshot&)> on_query;
  std::function<void(const engine::Error&)> on_error;

  // Worker only: what was delivered last.
  bool delivered = false;
  DocumentSnapshot last_document;
  QuerySnapshot last_query;
};

class DocumentStore {
 public:
  // The store file is folder/"documents.sqlite". Opening a damaged file
  // fails with "data-loss"; other failures with "unavailable".
  static engine::Result<std::shared_ptr<DocumentStore>> Open(const std::string& folder,
                                                             int busy_ms);
  ~DocumentStore();
  DocumentStore(const DocumentStore&) = delete;
  DocumentStore& operator=(const DocumentStore&) = delete;

  void Close();

  engine::Task<DocumentSnapshot> Get(Caller caller, std::string path, Hold hold);
  engine::Task<QuerySnapshot> Query(Caller caller, QueryCriteria query, Hold hold);
  engine::Task<void> Commit(Caller caller, DocumentWrite write, Hold hold);

  // Registers the listener and queues its first evaluation.
  void Listen(std::shared_ptr<ListenerState> listener);
  void Unlisten(uint64_t id);
  uint64_t NextListenerId() { return next_listener_id_++; }

  // Server timestamps; the system clock unless set (tests).
  void SetClock(std::function<Timestamp()> clock);
  // Runs on the worker thread after committed changes: once the store is
  // idle for 2 ms, at most 20 ms late, with several changes of one document
  // merged into one (first before, last after), and before the store closes.
  // A hook under a name already added replaces it.
  void AddCommitHook(std::string name, std::function<void(const DocumentChange&)> hook);

  // Runs fn on the worker with the table (tests, benchmark: plans, checks).
  engine::Task<std::string> Inspect(std::function<std::string(DocumentTable&)> fn);

 private:
  struct Job {
    std::function<void()> run;
    std::function<void()> cancel;
  };

  DocumentStore() = default;
  void Enqueue(Job job);
  void WorkerLoop();
  void PollOtherProcesses();
  void AfterCommit(const DocumentChange& change);
  void RunHooks();
  void FlushHooks();
  // `change`, when known, lets a query without a limit move just the one
  // document instead of running again.
  void Refresh(ListenerState& listener, const DocumentChange* change = nullptr);
  bool RefreshIncrementally(ListenerState& listener, const DocumentChange& change);
  void Deliver(const std::shared_ptr<ListenerState>& listener, std::function<void()> fn);
  void FailListener(const std::shared_ptr<ListenerState>& listener, engine::Error error);
  // The query's rows, when the caller may run it.
  engine::Result<std::vector<DocumentTable::Row>> RunQuery(const Caller& caller,
                                                           const QueryCriteria& query);
  Timestamp Now();

  template <class T>
  void Finish(const engine::TaskCompletionSource<T>& source, Hold hold,
              std::function<void(const engine::TaskCompletionSource<T>&)> fill);

  DocumentTable table_;  // worker only
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  bool flushing_ = false;                    // closing: the worker still runs what triggers queue
  std::vector<std::function<void()>> held_;  // cancels of never-completing requests
  std::thread worker_;
  std::thread::id worker_id_;

  std::map<uint64_t, std::shared_ptr<ListenerState>> listeners_;  // worker only
  std::optional<int64_t> data_version_;                           // worker only
  std::vector<DocumentChange> pending_changes_;                   // worker only
  std::chrono::steady_clock::time_point pending_since_;           // worker only
  std::atomic<uint64_t> next_listener_id_{1};

  std::mutex hooks_mutex_;
  std::function<Timestamp()> clock_;
  std::vector<std::pair<std::string, std::function<void(const DocumentChange&)>>> hooks_;
};

}  // namespace cloud
