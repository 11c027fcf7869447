/*
 * Runs the reads, writes and queries of one database as jobs on a single worker thread, so the
 * table, the listener map and the pending changes need no lock. A request queues a Job and returns
 * its task; the worker settles that task, as a rule through Finish, which applies the Hold. A
 * commit then goes on to AfterCommit, which notes the change for the hooks and refreshes the
 * listeners it touches. Between jobs the worker runs due hooks and polls for changes by other
 * processes. mutex_ guards the queue and the closing flags, hooks_mutex_ the hooks and the clock.
 */
#include "cloud/documents/document_store.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "cloud/documents/document_path.h"
#include "cloud/faults.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace cloud {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
// Triggers run once the store has been idle this long, and never later
// than kTriggerLatest after the first change they have not seen.
constexpr auto kTriggerIdle = std::chrono::milliseconds(2);
constexpr auto kTriggerLatest = std::chrono::milliseconds(20);

// PublicFields access gets the map that AccessRules::PublicFields builds; any other access gets
// the given map itself, moved instead of copied.
std::shared_ptr<const Map> Visible(AccessRules::Read access, Map fields) {
  if (access == AccessRules::Read::PublicFields)
    return std::make_shared<const Map>(AccessRules::PublicFields(fields));
  return std::make_shared<const Map>(std::move(fields));
}

}  // namespace

engine::Result<std::shared_ptr<DocumentStore>> DocumentStore::Open(const std::string& folder,
                                                                   int busy_ms) {
  std::error_code ec;
  // The overload with ec keeps a failure from throwing. The code goes on to table_.Open either
  // way, and its status is what the caller receives.
  std::filesystem::create_directories(folder, ec);
  std::shared_ptr<DocumentStore> store(new DocumentStore());
  engine::Status opened =
      store->table_.Open((std::filesystem::path(folder) / "documents.sqlite").string(), busy_ms);
  if (!opened.ok()) return opened.error();
  // Set before the thread starts, because the worker reads data_version_ and table_ without a
  // lock.
  store->data_version_ = store->table_.DataVersion();
  store->worker_ = std::thread([s = store.get()] { s->WorkerLoop(); });
  store->worker_id_ = store->worker_.get_id();
  return store;
}

DocumentStore::~DocumentStore() {
  Close();
}

// May be called again, as the destructor does after an explicit Close: once stopping_ is set and
// the worker is gone, it returns at once. It also works for a store whose Open failed before a
// worker existed.
void DocumentStore::Close() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && !worker_.joinable()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) {
    if (std::this_thread::get_id() == worker_id_)
      worker_.detach();
    else
      worker_.join();
  }
  std::deque<Job> left;
  std::vector<std::function<void()>> held;
  {
    std::lock_guard lock(mutex_);
    left.swap(jobs_);
    held.swap(held_);
  }
  // The cancels run with no lock held, so whatever they set off may take mutex_ again. Jobs from
  // Listen and Unlisten carry no cancel, hence the test.
  for (auto& job : left)
    if (job.cancel) job.cancel();
  for (auto& cancel : held) cancel();
  listeners_.clear();
  table_.Close();
}

void DocumentStore::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    // Once stopping_ is set, a job is accepted only while FlushHooks is draining. Otherwise it is
    // cancelled right here, after the lock is released, so that its task still ends.
    if (!stopping_ || flushing_) {
      jobs_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
  }
  if (job.cancel) job.cancel();
}

void DocumentStore::WorkerLoop() {
  using Clock = std::chrono::steady_clock;
  auto last_poll = Clock::now();
  auto last_job = Clock::now();
  for (;;) {
    Job job;
    // A request often follows the last one within microseconds (a read
    // after a write); a short spin saves the cost of sleeping and waking.
    for (int spin = 0; spin < 200; ++spin) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_ || !jobs_.empty()) break;
      }
      std::this_thread::yield();
    }
    {
      std::unique_lock lock(mutex_);
      // Sleeps until a job arrives, the store closes or the nearest deadline passes. With neither
      // listeners nor pending changes there is no deadline, and the worker sleeps until it is
      // woken.
      while (!stopping_ && jobs_.empty()) {
        std::optional<Clock::time_point> deadline;
        if (!listeners_.empty()) deadline = last_poll + kPollInterval;
        if (!pending_changes_.empty()) {
          // Each job pushes the idle deadline back, but pending_since_ stays put. With the first
          // change at 0 ms and the last job at 19 ms, the idle rule says 21 ms and the limit 20
          // ms, so the hooks are due at 20 ms.
          auto due = std::min(last_job + kTriggerIdle, pending_since_ + kTriggerLatest);
          deadline = deadline ? std::min(*deadline, due) : due;
        }
        if (!deadline) {
          wake_.wait(lock);
          continue;
        }
        // A timeout leaves the loop without a job; job.run is then empty and this pass only does
        // the due hooks and the poll. Any other wake-up checks the conditions again.
        if (wake_.wait_until(lock, *deadline) == std::cv_status::timeout) break;
      }
      // Closing goes before queued jobs: they stay in jobs_ and are not run here.
      if (stopping_) break;
      if (!jobs_.empty()) {
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
    }
    auto now = Clock::now();
    if (job.run) {
      job.run();
      // The clock is read again because the job may have taken long. As now equals last_job here,
      // hooks can follow a job directly only through the kTriggerLatest limit.
      now = last_job = Clock::now();
    }
    if (!pending_changes_.empty() &&
        (now >= last_job + kTriggerIdle || now >= pending_since_ + kTriggerLatest))
      RunHooks();
    if (!listeners_.empty() && now - last_poll >= kPollInterval) {
      last_poll = now;
      PollOtherProcesses();
    }
  }
  FlushHooks();
}

void DocumentStore::RunHooks() {
  std::vector<DocumentChange> changes;
  // Taking the whole list first leaves pending_changes_ empty, so changes committed later start a
  // new batch with its own pending_since_.
  changes.swap(pending_changes_);
  std::vector<std::function<void(const DocumentChange&)>> hooks;
  {
    std::lock_guard lock(hooks_mutex_);
    // The hooks are copied so that they run without hooks_mutex_. A hook may then call
    // AddCommitHook, which would otherwise deadlock.
    for (auto& [name, hook] : hooks_) hooks.push_back(hook);
  }
  for (const auto& change : changes)
    for (auto& hook : hooks) {
      // A hook that throws a std::exception is logged and the remaining hooks and changes still
      // get their turn; the worker thread goes on.
      try {
        hook(change);
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Document trigger failed: ") + e.what());
      }
    }
}

void DocumentStore::FlushHooks() {
  // Closing: what the triggers still owe (a score for a change just made)
  // is written now; requests queued before the close stay to be cancelled.
  std::deque<Job> queued;
  {
    std::lock_guard lock(mutex_);
    // Earlier requests are set aside so that the drain below meets only jobs queued from now on.
    // flushing_ changes under the same lock, which lets Enqueue accept what the hooks write
    // although stopping_ is set.
    queued.swap(jobs_);
    flushing_ = true;
  }
  // A hook's write can itself be a change that calls the hooks again. Eight rounds bound such a
  // chain, so that closing ends; changes still pending after the last round are dropped.
  for (int round = 0; round < 8 && !pending_changes_.empty(); ++round) {
    RunHooks();
    for (;;) {
      Job job;
      {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) break;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      if (job.run) job.run();
    }
  }
  pending_changes_.clear();
  std::lock_guard lock(mutex_);
  flushing_ = false;
  // Puts the requests set aside at the start back into jobs_, where Close looks for jobs to cancel
  // once the worker has ended.
  jobs_.swap(queued);
}

void DocumentStore::PollOtherProcesses() {
  auto version = table_.DataVersion();
  // SQLite's data version does not move for commits on the same connection, so the store's own
  // writes cause no refresh here. Without a version to compare, nothing is done.
  if (!version || version == data_version_) return;
  data_version_ = version;
  // A copy, because Refresh can erase a failing listener from listeners_ and so break a loop over
  // the map itself.
  std::vector<std::shared_ptr<ListenerState>> all;
  for (auto& [id, l] : listeners_) all.push_back(l);
  for (auto& l : all) Refresh(*l);
}

Timestamp DocumentStore::Now() {
  {
    std::lock_guard lock(hooks_mutex_);
    // The clock runs with hooks_mutex_ held, so it must not call SetClock or AddCommitHook.
    if (clock_) return clock_();
  }
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  // Splits the count into whole seconds and the rest: 1500000000 ns becomes 1 s and 500000000 ns.
  return Timestamp{ns / 1000000000, static_cast<int32_t>(ns % 1000000000)};
}

void DocumentStore::SetClock(std::function<Timestamp()> clock) {
  std::lock_guard lock(hooks_mutex_);
  clock_ = std::move(clock);
}

void DocumentStore::AddCommitHook(std::string name,
                                  std::function<void(const DocumentChange&)> hook) {
  std::lock_guard lock(hooks_mutex_);
  for (auto& [existing, fn] : hooks_)
    if (existing == name) {
      fn = std::move(hook);
      return;
    }
  hooks_.emplace_back(std::move(name), std::move(hook));
}

// Settles a request's task as its Hold demands. The work itself is already done by then: a held or
// delayed commit is in the table, and only its answer is missing or late.
template <class T>
void DocumentStore::Finish(const engine::TaskCompletionSource<T>& source, Hold hold,
                           std::function<void(const engine::TaskCompletionSource<T>&)> fill) {
  if (hold.never) {
    std::lock_guard lock(mutex_);
    // The task is parked, not lost: Close runs these cancels, so a waiter is released at the
    // latest then.
    held_.push_back([source] { source.SetCanceled(); });
    return;
  }
  if (hold.delay_frames > 0) {
    Faults::AfterFrames(hold.delay_frames, [source, fill = std::move(fill)] { fill(source); });
    return;
  }
  fill(source);
}

engine::Task<DocumentSnapshot> DocumentStore::Get(Caller caller, std::string path, Hold hold) {
  engine::TaskCompletionSource<DocumentSnapshot> source;
  Enqueue(
      {[this, source, caller, path, hold] {
         using Source = engine::TaskCompletionSource<DocumentSnapshot>;
         // Access depends on the caller and the path alone, so a denied read never touches the
         // table and does not reveal whether the document exists.
         auto access = AccessRules::ReadAccess(caller, path);
         if (access == AccessRules::Read::Denied) {
           auto error = AccessRules::Denied("read", path);
           Finish<DocumentSnapshot>(source, hold, [error](const Source& s) { s.SetError(error); });
           return;
         }
         auto fields = table_.Read(path);
         if (!fields.ok()) {
           Finish<DocumentSnapshot>(
               source, hold, [error = fields.error()](const Source& s) { s.SetError(error); });
           return;
         }
         // A missing document is a result, not an error: no fields give a null map, and the
         // snapshot's Exists is false.
         DocumentSnapshot snapshot(path, *fields ? Visible(access, std::move(**fields)) : nullptr);
         Finish<DocumentSnapshot>(source, hold,
                                  [snapshot](const Source& s) { s.SetResult(snapshot); });
       },
       [source] { source.SetCanceled(); }});
  return source.GetTask();
}

engine::Task<QuerySnapshot> DocumentStore::Query(Caller caller, QueryCriteria query, Hold hold) {
  engine::TaskCompletionSource<QuerySnapshot> source;
  Enqueue({[this, source, caller, query, hold] {
             using Source = engine::TaskCompletionSource<QuerySnapshot>;
             auto rows = RunQuery(caller, query);
             if (!rows.ok()) {
               Finish<QuerySnapshot>(
                   source, hold, [error = rows.error()](const Source& s) { s.SetError(error); });
               return;
             }
             std::vector<DocumentSnapshot> docs;
             docs.reserve(rows->size());
             for (auto& [id, fields] : *rows) {
               std::string path = DocumentPath::Join(query.collection, id);
               auto access = AccessRules::ReadAccess(caller, path);
               // With full access the snapshot shares the row's map; otherwise Visible is given a
               // copy to work on.
               docs.emplace_back(
                   path, access == AccessRules::Read::Full ? fields : Visible(access, *fields));
             }
             QuerySnapshot snapshot(std::move(docs));
             Finish<QuerySnapshot>(source, hold,
                                   [snapshot](const Source& s) { s.SetResult(snapshot); });
           },
           [source] { source.SetCanceled(); }});
  return source.GetTask();
}

// Applies one write in a transaction. Each failing step goes through fail, which rolls back before
// it reports, so the next job finds no transaction left open.
engine::Task<void> DocumentStore::Commit(Caller caller, DocumentWrite write, Hold hold) {
  engine::TaskCompletionSource<void> source;
  Enqueue({[this, source, caller, write = std::move(write), hold] {
             using Source = engine::TaskCompletionSource<void>;
             auto fail = [&](engine::Error error) {
               table_.Rollback();
               Finish<void>(source, hold, [error](const Source& s) { s.SetError(error); });
             };
             if (engine::Status begun = table_.Begin(); !begun.ok()) return fail(begun.error());
             // Read after Begin, so that the state Apply and CheckWrite judge and the write that
             // follows belong to one transaction.
             auto read = table_.Read(write.path);
             if (!read.ok()) return fail(read.error());
             std::optional<Map> before = std::move(*read);
             auto after = write.Apply(before, Now());
             if (!after.ok()) return fail(after.error());
             // The rules see the document before and after, so they can only be asked once Apply
             // has worked out the result.
             if (engine::Status allowed =
                     AccessRules::CheckWrite(caller, write.path, before, *after);
                 !allowed.ok())
               return fail(allowed.error());
             if (engine::Status written = table_.Write(write.path, before, *after); !written.ok())
               return fail(written.error());
             if (engine::Status committed = table_.Commit(); !committed.ok())
               return fail(committed.error());
             // The writer's task is settled before listeners are refreshed. AfterCommit comes last
             // and only after a successful Commit, so hooks and listeners never see a change that
             // was rolled back.
             Finish<void>(source, hold, [](const Source& s) { s.SetResult(); });
             AfterCommit(DocumentChange{write.path, std::move(before), std::move(*after)});
           },
           [source] { source.SetCanceled(); }});
  return source.GetTask();
}

engine::Result<std::vector<DocumentTable::Row>> DocumentStore::RunQuery(
    const Caller& caller, const QueryCriteria& query) {
  if (engine::Status allowed = AccessRules::CheckQuery(caller, query); !allowed.ok())
    return allowed.error();
  return table_.Run(query);
}

// fn runs as an ordinary job, so it has the table to itself, but it also holds up other requests
// until it returns.
engine::Task<std::string> DocumentStore::Inspect(std::function<std::string(DocumentTable&)> fn) {
  engine::TaskCompletionSource<std::string> source;
  Enqueue(
      {[this, source, fn] { source.SetResult(fn(table_)); }, [source] { source.SetCanceled(); }});
  return source.GetTask();
}

void DocumentStore::AfterCommit(const DocumentChange& change) {
  bool hooked;
  {
    std::lock_guard lock(hooks_mutex_);
    hooked = !hooks_.empty();
  }
  if (hooked) {
    // Triggers run a little later, as the hosted service runs them, and a
    // burst of changes to one document reaches them as one change.
    auto same = std::find_if(pending_changes_.begin(), pending_changes_.end(),
                             [&](const DocumentChange& c) { return c.path == change.path; });
    if (same != pending_changes_.end()) {
      // Only after is replaced, so before keeps the state ahead of the burst. A score set from 1
      // to 2 and then to 3 arrives as 1 to 3; a document created and deleted within a burst
      // arrives with both sides empty.
      same->after = change.after;
    } else {
      // Set by the first change only; if later ones moved it, a steady stream of writes could put
      // the hooks off for ever.
      if (pending_changes_.empty()) pending_since_ = std::chrono::steady_clock::now();
      pending_changes_.push_back(change);
    }
  }
  if (listeners_.empty()) return;
  std::string_view parent = DocumentPath::Parent(change.path);
  // Collected first, since Refresh may erase a listener from the map. A query is hit only by
  // documents directly in its collection, not by those in sub-collections.
  std::vector<std::shared_ptr<ListenerState>> hit;
  for (auto& [id, l] : listeners_)
    if (l->is_query ? l->query.collection == parent : l->document_path == change.path)
      hit.push_back(l);
  for (auto& l : hit) Refresh(*l, &change);
}

void DocumentStore::Listen(std::shared_ptr<ListenerState> listener) {
  // Registration and first evaluation are one job, so no commit of this store can fall between
  // them and be missed. The listener's id must be set by now, as it is the key.
  Enqueue({[this, listener] {
             listeners_[listener->id] = listener;
             Refresh(*listener);
           },
           {}});
}

void DocumentStore::Unlisten(uint64_t id) {
  // Queued like Listen, so it takes effect after a Listen that was queued earlier. Snapshots
  // already posted are held back by stopped instead.
  Enqueue({[this, id] { listeners_.erase(id); }, {}});
}

void DocumentStore::Deliver(const std::shared_ptr<ListenerState>& listener,
                            std::function<void()> fn) {
  // stopped is tested when the callback is about to run, not when it is posted, so a snapshot
  // still on its way is dropped once the listener has stopped.
  auto post = [listener, fn = std::move(fn)] {
    if (!listener->stopped) fn();
  };
  if (listener->hold.delay_frames > 0)
    Faults::AfterFrames(listener->hold.delay_frames, std::move(post));
  else
    engine::MainThread::Post(std::move(post));
}

void DocumentStore::FailListener(const std::shared_ptr<ListenerState>& listener,
                                 engine::Error error) {
  // This drops the map's own pointer, so the listener passed in must not be a reference to the
  // map's entry; Refresh passes a local copy.
  listeners_.erase(listener->id);
  Deliver(listener, [listener, error] {
    listener->stopped = true;
    // Moved to a local, so the function stays alive while it runs even if the callback touches the
    // listener. Clearing the other two releases what they captured.
    auto on_error = std::move(listener->on_error);
    listener->on_document = nullptr;
    listener->on_query = nullptr;
    if (on_error) on_error(error);
  });
}

// Returns true when the change is dealt with, even if there was nothing to deliver, and false when
// the query has to run again.
bool DocumentStore::RefreshIncrementally(ListenerState& l, const DocumentChange& change) {
  // Needs an earlier result to edit. A limit rules this out: when one of 10 documents drops out,
  // the one that moves up is not in last_query and must come from the table.
  if (!l.is_query || !l.delivered || l.query.limit >= 0) return false;
  std::vector<DocumentSnapshot> docs = l.last_query.Documents();
  auto old = std::find_if(docs.begin(), docs.end(),
                          [&](const DocumentSnapshot& d) { return d.Path() == change.path; });
  std::optional<size_t> old_index;
  DocumentSnapshot old_snapshot;
  if (old != docs.end()) {
    old_index = static_cast<size_t>(old - docs.begin());
    old_snapshot = *old;
    docs.erase(old);
  }
  if (change.after && l.query.Matches(*change.after)) {
    auto access = AccessRules::ReadAccess(l.caller, change.path);
    DocumentSnapshot now(change.path, Visible(access, *change.after));
    std::string id = now.Id();
    // Order and filter fields are readable to this caller (CheckQuery), so
    // the visible fields order the document as the full ones would.
    auto at = std::upper_bound(docs.begin(), docs.end(), now,
                               [&](const DocumentSnapshot& a, const DocumentSnapshot& b) {
                                 return l.query.Before(id, a.Fields(), b.Id(), b.Fields());
                               });
    size_t index = static_cast<size_t>(at - docs.begin());
    // Both indexes count the documents ahead of this one, so equal numbers mean the same place. If
    // the visible fields are equal too, as when only a hidden field changed, the caller is told
    // nothing.
    if (old_index && *old_index == index && old_snapshot == now) return true;
    docs.insert(at, std::move(now));
  } else if (!old_index) {
    // The document was not in the result and still does not belong there. Had it been there, the
    // erase above is the change to deliver.
    return true;
  }
  QuerySnapshot snapshot(std::move(docs));
  l.last_query = snapshot;
  auto self = listeners_[l.id];
  Deliver(self, [self, snapshot] {
    auto fn = self->on_query;
    if (fn) fn(snapshot);
  });
  return true;
}

void DocumentStore::Refresh(ListenerState& l, const DocumentChange* change) {
  if (l.hold.never) return;
  // count comes first because operator[] would add an empty entry for an unknown id. self also
  // keeps the state alive if FailListener erases it.
  auto self = listeners_.count(l.id) ? listeners_[l.id] : nullptr;
  if (!self) return;
  if (change && RefreshIncrementally(l, *change)) return;
  if (!l.is_query) {
    auto access = AccessRules::ReadAccess(l.caller, l.document_path);
    if (access == AccessRules::Read::Denied)
      return FailListener(self, AccessRules::Denied("listen to", l.document_path));
    auto fields = table_.Read(l.document_path);
    if (!fields.ok()) return FailListener(self, fields.error());
    DocumentSnapshot snapshot(l.document_path,
                              *fields ? Visible(access, std::move(**fields)) : nullptr);
    // Refreshes also come from polls and from writes that alter nothing visible, so equal results
    // are not sent again. last_document is what was posted last, whether or not the callback has
    // run.
    if (l.delivered && snapshot == l.last_document) return;
    l.delivered = true;
    l.last_document = snapshot;
    Deliver(self, [self, snapshot] {
      // A copy: the callback may stop its own listener.
      auto fn = self->on_document;
      if (fn) fn(snapshot);
    });
    return;
  }
  auto rows = RunQuery(l.caller, l.query);
  if (!rows.ok()) return FailListener(self, rows.error());
  std::vector<DocumentSnapshot> docs;
  docs.reserve(rows->size());
  for (auto& [id, fields] : *rows) {
    std::string path = DocumentPath::Join(l.query.collection, id);
    auto access = AccessRules::ReadAccess(l.caller, path);
    docs.emplace_back(std::move(path),
                      access == AccessRules::Read::Full ? fields : Visible(access, *fields));
  }
  QuerySnapshot snapshot(std::move(docs));
  // delivered makes sure the first result is sent even when it is empty and might equal the
  // default last_query.
  if (l.delivered && snapshot == l.last_query) return;
  l.delivered = true;
  l.last_query = snapshot;
  Deliver(self, [self, snapshot] {
    auto fn = self->on_query;
    if (fn) fn(snapshot);
  });
}

}  // namespace cloud
