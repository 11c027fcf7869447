// The document database's hot paths against the floor of its storage:
//   BM_ItemCollection     one update (array union + two increments) of a
//                         progress document, then a get, as collecting does
//   BM_SqliteFloor        one SQLite transaction updating one row, same
//                         journal and sync settings, same machine
//   BM_LeaderboardChange  a score change to the new leaderboard snapshot on
//                         the main thread, 10,000 profiles, listener open
//   BM_ChatLimitToLast    limit-to-last 50 by "timestamp" in a conversation
//                         of 100,000 messages
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "cloud/documents/documents.h"
#include "cloud/functions/functions.h"
#include "engine/core/main_thread.h"

namespace {

using cloud::FieldValue;
using cloud::Map;

// Times document database operations, and a bare SQLite transaction to compare them with, each in
// a temporary folder named after the benchmark and the process. The library may call a benchmark
// function several times while it settles on an iteration count, so set-up repeats and has to
// start from an emptied folder. Data is written before the timed loop, and results are checked
// after or within it. Database work comes back as tasks that Spin waits for, while listener
// callbacks arrive by draining the main-thread queue.
std::string MakeFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("cloud-bench-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Yields in a loop rather than blocking, which keeps a sleep and wake-up out of the measured time.
// It runs no main-thread work, so it suits only tasks that complete without any, and returning
// says nothing about success.
template <class T>
void Spin(const engine::Task<T>& task) {
  while (!task.IsCompleted()) std::this_thread::yield();
}

// Expects a completed task, so Spin comes first. A failure marks the whole run as failed with the
// task's own message.
template <class T>
void Check(benchmark::State& state, const engine::Task<T>& task) {
  if (!task.IsCompletedSuccessfully())
    state.SkipWithError(("task failed: " + task.Exception().FullText()).c_str());
}

// Writes many documents in one transaction, for set-up only.
void Seed(cloud::Documents& db, int count, std::function<std::pair<std::string, Map>(int)> make) {
  // Works on the table directly, with a single Begin and Commit around all the writes, so seeding
  // 100,000 documents costs one commit instead of 100,000. make receives the indexes 0 to count -
  // 1 in order.
  auto t = db.Inspect([&](cloud::DocumentTable& table) {
    if (engine::Status begun = table.Begin(); !begun.ok()) return begun.error().FullText();
    for (int i = 0; i < count; ++i) {
      auto [path, fields] = make(i);
      if (engine::Status written = table.Write(path, std::nullopt, fields); !written.ok())
        return written.error().FullText();
    }
    return table.Commit().error().FullText();
  });
  // The lambda holds references to count and make, which live in this frame, so the task must be
  // finished before returning.
  Spin(t);
}

void BM_ItemCollection(benchmark::State& state) {
  bool with_functions = state.range(0) != 0;
  std::string folder = MakeFolder("items");
  cloud::Documents db;
  if (engine::Status opened = db.Open(folder); !opened.ok()) {
    state.SkipWithError(opened.error().FullText().c_str());
    return;
  }
  db.SetIdentitySource([] { return std::string("alice"); });
  if (with_functions) cloud::Functions::Register(db);
  auto doc = db.Document("users/alice/userData/mainData");
  auto init = doc.SetAsync(Map{{"level", 1},
                               {"currentXP", 0},
                               {"totalPoints", 0},
                               {"trajetCompleted", cloud::Array{}},
                               {"Devuvuvs", cloud::Array{}},
                               {"Letters", cloud::Array{}},
                               {"Fragments", cloud::Array{}},
                               {"distanceTraveled", 0.0f},
                               {"achievements", Map{}},
                               {"WardrobeItems", Map{}}});
  // Without this wait, creating the document would spill into the first timed iteration.
  Spin(init);
  int64_t id = 0;
  for (auto _ : state) {
    // The union value cycles through 0 to 39, so the array stops growing at 40 elements: iteration
    // 41 sends 0 again and adds nothing. The document therefore keeps a bounded size however long
    // the run is.
    auto update = doc.UpdateAsync(Map{{"Devuvuvs", FieldValue::ArrayUnion({id++ % 40})},
                                      {"currentXP", FieldValue::Increment(int64_t{25})},
                                      {"totalPoints", FieldValue::Increment(int64_t{10})}});
    Spin(update);
    auto read = doc.GetSnapshotAsync();
    Spin(read);
    Check(state, read);
    // Nothing in this loop drains the main-thread queue, so whatever the tasks posted there is
    // dropped each round instead of piling up.
    engine::MainThread::Clear();
  }
  if (with_functions) {
    // The trigger kept up: after the close the profile holds the last total.
    db.Close();
    if (engine::Status opened = db.Open(folder); !opened.ok()) {
      state.SkipWithError(opened.error().FullText().c_str());
      return;
    }
    // doc was made before the close, so this read relies on the handle staying usable once the
    // same database object is reopened.
    auto progress = doc.GetSnapshotAsync();
    auto profile = db.Document("users/alice").GetSnapshotAsync();
    Spin(progress);
    Spin(profile);
    // Each iteration adds 10 to totalPoints, so after 100 iterations the progress document holds
    // 1000 and the profile's score must be 1000 too.
    if (!profile.IsCompletedSuccessfully() || profile.Result().TryGet<int64_t>("score") !=
                                                  progress.Result().TryGet<int64_t>("totalPoints"))
      state.SkipWithError("the profile's score does not follow totalPoints");
  }
  db.Close();
  std::filesystem::remove_all(folder);
}
// Runs once without the registered functions and once with them; the difference between the two is
// what they add to an update and a read.
BENCHMARK(BM_ItemCollection)->ArgName("functions")->Arg(0)->Arg(1);

void BM_SqliteFloor(benchmark::State& state) {
  std::string folder = MakeFolder("floor");
  sqlite3* db = nullptr;
  sqlite3_open((folder + "/floor.sqlite").c_str(), &db);
  // In WAL mode with synchronous=NORMAL a commit appends to the log without syncing it each time,
  // so the loop measures mostly SQLite's own work rather than disk flushes.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE t(id INTEGER PRIMARY KEY, v INTEGER);"
               "INSERT INTO t VALUES(1, 0);",
               nullptr, nullptr, nullptr);
  // Prepared once, outside the loop, so parsing the SQL is not timed.
  sqlite3_stmt *begin, *update, *commit;
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "UPDATE t SET v = v + 1 WHERE id = 1", -1, &update, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  for (auto _ : state) {
    // The array order is the transaction itself. None of the three returns a row, so each must
    // give SQLITE_DONE on its first step, and the reset readies it for the next iteration.
    for (auto* st : {begin, update, commit}) {
      if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("sqlite step failed");
      sqlite3_reset(st);
    }
  }
  // Finalized first, because sqlite3_close refuses to close a connection that still has prepared
  // statements.
  for (auto* st : {begin, update, commit}) sqlite3_finalize(st);
  sqlite3_close(db);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SqliteFloor);

void BM_LeaderboardChange(benchmark::State& state) {
  std::string folder = MakeFolder("board");
  cloud::Documents db;
  if (engine::Status opened = db.Open(folder); !opened.ok()) {
    state.SkipWithError(opened.error().FullText().c_str());
    return;
  }
  db.SetIdentitySource([] { return std::string("u0"); });
  constexpr int kProfiles = 10000;
  Seed(db, kProfiles, [](int i) {
    std::string n = std::to_string(i);
    return std::pair{std::string("users/u").append(n),
                     Map{{"username", std::string("player").append(n)},
                         {"email", std::string("p").append(n).append("@example.com")},
                         {"dateofBirth", "1/1/2000"},
                         {"location", "Marrakech"},
                         {"userTag", std::string("#T").append(std::to_string(100000 + i))},
                         {"displayName", std::string("Player ").append(n)},
                         {"score", (i * 7919) % 100000}}};
  });
  // Plain variables suffice because the listener runs inside Drain on this thread. It holds
  // references to both, so it must be stopped before they go out of scope.
  int snapshots = 0;
  size_t rows = 0;
  auto reg =
      db.Collection("users").OrderByDescending("score").Listen([&](const cloud::QuerySnapshot& s) {
        ++snapshots;
        rows = s.Count();
      });
  while (snapshots == 0) engine::MainThread::Drain();
  auto server = db.AsServer();
  // Seeded scores stay below 100000, so each new score, 200000 and then 200001 and so on, moves
  // its profile to the top of the descending order.
  int64_t next_score = 200000;
  int i = 0;
  for (auto _ : state) {
    // The timed span runs from before the update is sent until Drain has delivered a snapshot that
    // raises this count.
    int before = snapshots;
    auto start = std::chrono::steady_clock::now();
    // 37 shares no factor with 10,000, so every profile is updated once before one repeats: 0, 37,
    // 74, and at i = 271 the index wraps to 27.
    server.Document("users/u" + std::to_string((i++ * 37) % kProfiles))
        .UpdateAsync(Map{{"score", next_score++}});
    while (snapshots == before) engine::MainThread::Drain();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Updates change scores but neither add nor remove profiles, so the last snapshot must still
  // hold all 10,000.
  if (rows != kProfiles) state.SkipWithError("the leaderboard lost rows");
  state.counters["rows"] = static_cast<double>(rows);
  reg.Stop();
  db.Close();
  std::filesystem::remove_all(folder);
}
// With UseManualTime the reported time is the value given to SetIterationTime, which leaves the
// loop's other work out.
BENCHMARK(BM_LeaderboardChange)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChatLimitToLast(benchmark::State& state) {
  std::string folder = MakeFolder("chat");
  cloud::Documents db;
  if (engine::Status opened = db.Open(folder); !opened.ok()) {
    state.SkipWithError(opened.error().FullText().c_str());
    return;
  }
  db.SetIdentitySource([] { return std::string("alice"); });
  constexpr int kMessages = 100000;
  const std::string chat = "directMessages/alice_bob/messages";
  Seed(db, kMessages, [&](int i) {
    // The first timestamp value rises by one per message, so there are no ties and the last 50 are
    // messages 99950 to 99999.
    return std::pair{chat + "/" + cloud::CollectionReference::GenerateId(),
                     Map{{"senderId", i % 2 ? "alice" : "bob"},
                         {"text", "message number " + std::to_string(i)},
                         {"timestamp", cloud::Timestamp{1700000000 + i, (i * 7) % 1000000000}}}};
  });
  auto query = db.Collection(chat).OrderBy("timestamp").LimitToLast(50);
  auto plan = db.Inspect(
      [criteria = query.criteria()](cloud::DocumentTable& t) { return t.QueryPlan(criteria); });
  Spin(plan);
  // Keeps only the plan's first line; if there is no line break, find gives npos and substr keeps
  // the whole text.
  state.SetLabel(plan.Result().substr(0, plan.Result().find('\n')));
  // The first query on "timestamp" builds that field's index over the
  // collection, once; it is reported, not timed.
  auto build_start = std::chrono::steady_clock::now();
  auto first = query.GetSnapshotAsync();
  Spin(first);
  state.counters["index_build_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - build_start)
          .count();
  size_t count = 0;
  for (auto _ : state) {
    auto snap = query.GetSnapshotAsync();
    Spin(snap);
    Check(state, snap);
    count = snap.Result().Count();
  }
  // Checked outside the loop, on the count from the last iteration, so a fast but incomplete query
  // does not pass as a result.
  if (count != 50) state.SkipWithError("wrong number of messages");
  db.Close();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ChatLimitToLast)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Comes before any benchmark runs, since they run on this thread and the leaderboard one drains
  // the main-thread queue from it.
  engine::MainThread::SetMainThreadToCurrent();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
