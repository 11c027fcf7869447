/*
 * Drives the document store through failures: injected faults, closing with work outstanding, a
 * damaged file, a locked database and a full one. The fixture tests share a single seeded
 * document, and Ops supplies the requests that the fault tests run in turn. A fault is armed
 * before the request it should hit and is used up by it, so the order of arming, running and
 * checking matters. After a failure the tests read the store back to show what was kept.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "tests/cloud/documents/documents_fixture.h"

namespace cloud_testing {
namespace {

using cloud::Faults;
using cloud::Map;

const std::string kDoc = "users/alice/userData/mainData";

class FaultsTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    Put(kDoc, Map{{"n", 1}});
  }

  // `kind` is the name under which a fault is armed for the operation, and `run` starts a new
  // request at each call.
  struct Op {
    const char* kind;
    std::function<engine::Task<void>()> run;
    bool writes;
  };
  std::vector<Op> Ops() {
    // Copied into the lambdas, because those run after Ops has returned. `this` is captured for
    // db, so the operations must not outlive the fixture.
    auto doc = db.Document(kDoc);
    auto messages = db.Collection("users/alice/userData");
    return {
        {"documents.get", [=, this] { return engine::AsVoidTask(doc.GetSnapshotAsync()); }, false},
        {"documents.query",
         [=, this] {
           return engine::AsVoidTask(db.Collection("users/alice/userData").GetSnapshotAsync());
         },
         false},
        {"documents.set",
         [=, this] {
           return doc.SetAsync(Map{{"n", 2}});
         },
         true},
        {"documents.update",
         [=, this] {
           return doc.UpdateAsync(Map{{"n", 2}});
         },
         true},
        {"documents.create",
         [=, this] {
           // No stored document has this name, so the create succeeds when a fault merely delays
           // it.
           return db.Document("users/alice/userData/fresh").CreateAsync(Map{{"n", 2}});
         },
         true},
        {"documents.add",
         [=, this] {
           return engine::AsVoidTask(messages.AddAsync(Map{{"n", 2}}));
         },
         true},
        {"documents.delete", [=, this] { return doc.DeleteAsync(); }, true},
    };
  }
  // The store is as SetUp left it.
  void ExpectUntouched(const char* op) {
    // The contents show that no set, update or delete got through; the count of one shows that
    // create and add left no extra document. These reads are requests too, so call this once the
    // armed fault has been used up.
    EXPECT_EQ(Read(kDoc).Fields(), (Map{{"n", 1}})) << op;
    EXPECT_EQ(Await(db.AsServer().Collection("users/alice/userData").GetSnapshotAsync()).Count(),
              1u)
        << op;
  }
};

TEST_F(FaultsTest, FailAndCancelEndEveryOperationWithoutDoingIt) {
  for (auto& op : Ops()) {
    // A wildcard is needed because create and add do not target the seeded document, and the id of
    // an added one is not known beforehand.
    Faults::FailNext(op.kind, "users/alice/*", engine::Error("unavailable", "injected"));
    auto failed = op.run();
    Wait(failed);
    ASSERT_TRUE(failed.IsFaulted()) << op.kind;
    EXPECT_EQ(failed.Exception(), engine::Error("unavailable", "injected")) << op.kind;
    ExpectUntouched(op.kind);

    Faults::CancelNext(op.kind, "users/alice/*");
    EXPECT_EQ(ErrorKind(op.run()), "<cancelled>") << op.kind;
    ExpectUntouched(op.kind);
    // Both faults were spent on the operations they were armed for, so nothing carries over to the
    // next round.
    EXPECT_EQ(Faults::Armed(), 0) << op.kind;
  }
  // A fault for another path leaves the operation alone.
  Faults::FailNext("documents.get", "users/bob", engine::Error("unavailable", "x"));
  Ok(engine::AsVoidTask(db.Document(kDoc).GetSnapshotAsync()));
  // The fault for "users/bob" did not match the read and is still waiting.
  EXPECT_EQ(Faults::Armed(), 1);
}

TEST_F(FaultsTest, DelayCompletesThatManyFramesLate) {
  for (auto& op : Ops()) {
    Faults::DelayNext(op.kind, "", 3);
    // Wait must not be used here, as it pumps the main thread and would use up the frames being
    // counted.
    auto task = op.run();
    // The worker hands the completion to the main thread...
    ASSERT_TRUE(QueuedForMainThread()) << op.kind;
    // ...which finishes it in the fourth frame instead of the first.
    for (int frame = 1; frame <= 3; ++frame) {
      // With a delay of 3, frames 1, 2 and 3 leave the task open and the next one completes it.
      Frames(1);
      EXPECT_FALSE(task.IsCompleted()) << op.kind << " frame " << frame;
    }
    Frames(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << op.kind;
    // A delayed operation really takes effect, so the seeded contents are put back for the next
    // one.
    Put(kDoc, Map{{"n", 1}});
  }
}

TEST_F(FaultsTest, NoSnapshotNeverCompletesUntilTheStoreCloses) {
  // The fault holds back one read. The second read of the same document further down finishes
  // normally.
  Faults::NoSnapshotNext("documents.get", kDoc);
  auto held = db.Document(kDoc).GetSnapshotAsync();
  Faults::NoSnapshotNext("documents.listen", kDoc);
  int snapshots = 0;
  auto reg = db.Document(kDoc).Listen([&](const auto&) { ++snapshots; });
  // This write would normally reach the listener. Waiting for it and for the read after it shows
  // that the store kept working past the held request, and the extra frames give a stray callback
  // the chance to appear.
  Ok(db.Document(kDoc).SetAsync(Map{{"n", 5}}));
  Ok(engine::AsVoidTask(db.Document(kDoc).GetSnapshotAsync()));
  Frames(5);
  EXPECT_FALSE(held.IsCompleted());
  EXPECT_EQ(snapshots, 0);
  db.Close();
  // Close settles the held task as cancelled, so nobody waits on it for ever.
  EXPECT_TRUE(held.IsCanceled());
}

TEST_F(FaultsTest, ClosingCancelsWhatIsQueuedAndLaterRequestsFail) {
  // How many updates finish before Close depends on timing, so the test checks the sum and not the
  // split.
  std::vector<engine::Task<void>> tasks;
  for (int i = 0; i < 200; ++i)
    tasks.push_back(db.Document(kDoc).UpdateAsync(Map{{"n", cloud::FieldValue::Increment(1)}}));
  db.Close();
  int done = 0, cancelled = 0;
  for (auto& t : tasks) {
    // Checked without pumping the main thread: by the time Close returns, the tasks have been
    // settled.
    ASSERT_TRUE(t.IsCompleted());
    done += t.IsCompletedSuccessfully();
    cancelled += t.IsCanceled();
  }
  // The sum leaves no room for a faulted task: an update either finished or was cancelled.
  EXPECT_EQ(done + cancelled, 200);
  EXPECT_EQ(ErrorKind(db.Document(kDoc).GetSnapshotAsync()), "unavailable");
  // What completed is stored, and nothing else.
  ASSERT_TRUE(db.Open(dir.str()).ok());
  // The document starts at 1 and a completed update adds 1, so 120 completed updates would leave
  // 121. A cancelled update that had been stored, or a completed one that was lost, would break
  // the equality.
  EXPECT_EQ(Read(kDoc).Get<int64_t>("n"), 1 + done);
}

TEST(StoreFailures, TheDefaultInstanceIsClosedByAProcessStateReset) {
  testing_support::TempDir dir("docs-default");
  // This instance is shared by the whole process, so the test relies on finding it closed.
  auto& db = cloud::Documents::DefaultInstance();
  EXPECT_EQ(ErrorKind(db.Document(kDoc).GetSnapshotAsync()), "unavailable");
  ASSERT_TRUE(db.Open(dir.str()).ok());
  db.SetIdentitySource([] { return std::string("alice"); });
  Ok(db.Document(kDoc).SetAsync(Map{{"n", 1}}));
  engine::ProcessState::ResetAll();
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(ErrorKind(db.Document(kDoc).GetSnapshotAsync()), "unavailable");
  ASSERT_TRUE(db.Open(dir.str()).ok());
  // Reopening restores the store but not the identity source, which the reset dropped; hence a
  // refusal instead of "unavailable".
  EXPECT_EQ(ErrorKind(db.Document(kDoc).GetSnapshotAsync()), "permission-denied");  // nobody now
  db.Close();
}

TEST(StoreFailures, ADamagedFileIsReportedAsDataLoss) {
  testing_support::TempDir dir("docs-damaged");
  // Fills the place of the database with bytes that have no SQLite header.
  std::ofstream(dir.path() / "documents.sqlite") << std::string(8192, 'x');
  cloud::Documents db;
  auto opened = db.Open(dir.str());
  EXPECT_EQ(opened.error().Kind(), "data-loss") << opened.error().FullText();
  EXPECT_FALSE(db.IsOpen());
  // The reason for the failed open is remembered: later requests report "data-loss", not the
  // "unavailable" of a store that was simply closed.
  EXPECT_EQ(ErrorKind(db.Document(kDoc).GetSnapshotAsync()), "data-loss");
  EXPECT_EQ(ErrorKind(db.Document(kDoc).SetAsync(Map{{"a", 1}})), "data-loss");
}

TEST_F(FaultsTest, ALockedDatabaseMakesWritesUnavailableAndLosesNothing) {
  db.Close();
  ASSERT_TRUE(db.Open(dir.str(), 50).ok());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "documents.sqlite").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the store's
  // own write finds the database locked.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto blocked = db.Document(kDoc).UpdateAsync(Map{{"n", 2}});
  Wait(blocked);
  ASSERT_TRUE(blocked.IsFaulted());
  EXPECT_EQ(blocked.Exception().Kind(), "unavailable");
  EXPECT_NE(blocked.Exception().Message().find("locked"), std::string::npos)
      << blocked.Exception().Message();
  EXPECT_EQ(Read(kDoc).Get<int64_t>("n"), 1);  // reads go on
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Once the other connection has let go, the same open store accepts writes again without being
  // reopened.
  Ok(db.Document(kDoc).UpdateAsync(Map{{"n", 3}}));
  EXPECT_EQ(Read(kDoc).Get<int64_t>("n"), 3);
}

TEST_F(FaultsTest, AFullDiskFailsTheWriteAndKeepsWhatWasCommitted) {
  // SQLite does not lower this limit below the current size, so asking for 1 page freezes the file
  // at the size it has. An empty error text means the statement succeeded.
  ASSERT_EQ(Await(db.Inspect([](cloud::DocumentTable& t) {
              return t.Exec("PRAGMA max_page_count = 1").error().FullText();
            })),
            "");
  // Half a million bytes need new pages, which the limit forbids, so the write fails as it would
  // on a full disk.
  auto big = db.Document("users/alice/userData/big").SetAsync(Map{{"b", std::string(500000, 'x')}});
  Wait(big);
  ASSERT_TRUE(big.IsFaulted());
  EXPECT_EQ(big.Exception().Kind(), "unavailable") << big.Exception().FullText();
  // The failed write left no partial document, and the earlier one is unchanged.
  EXPECT_FALSE(Read("users/alice/userData/big").Exists());
  EXPECT_EQ(Read(kDoc).Get<int64_t>("n"), 1);
  Ok(db.Document(kDoc).UpdateAsync(Map{{"n", 2}}));  // a write that fits still works
}

}  // namespace
}  // namespace cloud_testing
