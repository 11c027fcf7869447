/*
 * Checks snapshot listeners by registering a callback, writing to the store and pumping the main
 * thread until the expected callback has run. The callbacks fill locals captured by reference, so
 * a registration has to end before those locals go out of scope. That a write causes no snapshot
 * is shown by following it with one that does: the next entry must hold the later state, so a
 * stray snapshot would take its place and fail the check. Where no later snapshot is due, a few
 * extra frames give a late one time to show up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/cloud/documents/child_process.h"
#include "tests/cloud/documents/documents_fixture.h"

namespace cloud_testing {
namespace {

using cloud::Map;

const std::string kDoc = "users/alice/userData/mainData";

class Listeners : public DocumentsTest {};

TEST_F(Listeners, DocumentListenerGetsTheFirstSnapshotThenOnePerChange) {
  // Holds whole snapshots rather than a counter, so that a wrong extra callback shows up by its
  // content as well as by its number.
  std::vector<cloud::DocumentSnapshot> seen;
  auto reg = db.Document(kDoc).Listen([&](const cloud::DocumentSnapshot& s) { seen.push_back(s); });
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 1; }));
  EXPECT_FALSE(seen[0].Exists());

  Ok(db.Document(kDoc).SetAsync(Map{{"level", 1}}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[1].Get<int64_t>("level"), 1);

  // Neither a write that changes nothing nor a write elsewhere is a change.
  Ok(db.Document(kDoc).SetAsync(Map{{"level", 1}}, cloud::SetOptions::MergeAll()));
  Ok(db.Document("users/alice/userData/other").SetAsync(Map{{"level", 9}}));
  Ok(db.Document("users/alice").SetAsync(Map{{"level", 9}}));
  // Ends the quiet stretch. Had one of the three writes above produced a snapshot, that one would
  // be seen[2], and its level would not be the 2 that comes from 1 + 1.
  Ok(db.Document(kDoc).UpdateAsync(Map{{"level", cloud::FieldValue::Increment(1)}}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 3; }));
  EXPECT_EQ(seen[2].Get<int64_t>("level"), 2);

  Ok(db.Document(kDoc).DeleteAsync());
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 4; }));
  EXPECT_FALSE(seen[3].Exists());
  // The delete was the last change, so no later snapshot can expose a stray one. The extra frames
  // do that job before the final count.
  Frames(3);
  EXPECT_EQ(seen.size(), 4u);
  reg.Stop();
}

TEST_F(Listeners, QueryListenerFollowsTheResultOnly) {
  // The listener reads as carol, who is neither alice nor bob, so a change to alice's email must
  // not reach her. The writes go through the server handle instead of her own.
  uid = "carol";
  auto server = db.AsServer();
  Put("users/alice", Map{{"displayName", "Alice"}, {"score", 50}, {"email", "a@x"}});
  Put("users/bob", Map{{"displayName", "Bob"}, {"score", 120}});
  Put("users/dan", Map{{"displayName", "Dan"}});
  std::vector<std::string> seen;
  auto reg =
      db.Collection("users").OrderByDescending("score").Listen([&](const cloud::QuerySnapshot& s) {
        std::string row;
        // Reading score as an integer without a check works because ordering by score leaves out
        // documents that lack the field, so dan does not get here before he has a score.
        for (const auto& d : s) row += d.Id() + "=" + std::to_string(d.Get<int64_t>("score")) + " ";
        seen.push_back(row);
      });
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0], "bob=120 alice=50 ");

  // Not in the result, not public, or another collection: no snapshot.
  Ok(server.Document("users/dan").UpdateAsync(Map{{"displayName", "Daniel"}}));
  Ok(server.Document("users/alice").UpdateAsync(Map{{"email", "new@x"}}));
  Ok(server.Document("users/alice/userData/mainData").SetAsync(Map{{"score", 1}}));
  // Lifts alice from 50 to 130, past bob's 120, so the one new snapshot must show a new order and
  // not just a new number.
  Ok(server.Document("users/alice").UpdateAsync(Map{{"score", 130}}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[1], "alice=130 bob=120 ");
  // A score of 0 is still a value. It brings dan into the result, at the end of the descending
  // order, where a missing score kept him out.
  Ok(server.Document("users/dan").UpdateAsync(Map{{"score", 0}}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 3; }));
  EXPECT_EQ(seen[2], "alice=130 bob=120 dan=0 ");
  reg.Stop();
}

TEST_F(Listeners, AnUnlimitedQueryListenerAlwaysMatchesAFreshQuery) {
  // The store moves single documents in such a result instead of rerunning
  // the query; whatever the changes, the two must agree.
  const std::string col = "users/alice/board";
  auto query = db.Collection(col).OrderByDescending("score");
  cloud::QuerySnapshot latest;
  bool got = false;
  auto reg = query.Listen([&](const cloud::QuerySnapshot& s) {
    latest = s;
    got = true;
  });
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return got; }));
  // The mix is chosen to strain the ordering: 7 appears twice to force ties, 3 and 3.5 compare an
  // integer with a double, 1 << 60 is far beyond 32 bits, and the others are of kinds that sort
  // apart from numbers. A null score counts as present.
  std::vector<cloud::Value> scores = {3, 7, 3.5, "x", nullptr, true, 7, int64_t{1} << 60};
  uint32_t seed = 12345;
  // A fixed seed gives the same steps on each run, so a failure at a given step can be repeated.
  // Unsigned arithmetic wraps by definition, and the upper half is used because the low bits of
  // such a generator repeat quickly. The first call turns 12345 into 3554416254; shifted by 16
  // that is 54236, and modulo 8 it is 4, so step 0 works on d4.
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % n;
  };
  for (int step = 0; step < 60; ++step) {
    auto doc = db.Document(col + "/d" + std::to_string(next(8)));
    switch (next(4)) {
      case 0:
        Ok(doc.SetAsync(Map{{"score", scores[next(scores.size())]}}));
        break;
      case 1:
        // Changes the document but not its score, so a listed document has to be refreshed in
        // place, and an unlisted one has to stay out of the result.
        Ok(doc.SetAsync(Map{{"other", step}}, cloud::SetOptions::MergeAll()));
        break;
      case 2:
        Ok(doc.DeleteAsync());
        break;
      case 3:
        // Takes the document out of the result while the document itself stays in the store,
        // unlike the delete above.
        Ok(doc.SetAsync(Map{{"score", cloud::FieldValue::Delete()}},
                        cloud::SetOptions::MergeAll()));
        break;
    }
    auto fresh = Await(query.GetSnapshotAsync());
    // Waits for equal contents and not for a callback, since a step may change nothing in the
    // result, such as deleting a document that is not there, and then no snapshot comes.
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return latest == fresh; }))
        << "step " << step;
  }
  reg.Stop();
}

TEST_F(Listeners, LimitToLastWindowMovesWithNewMessages) {
  auto messages = db.Collection("directMessages/alice_bob/messages");
  for (int i = 1; i <= 4; ++i)
    Ok(messages.Document("m" + std::to_string(i))
           .SetAsync(Map{{"senderId", "alice"}, {"timestamp", cloud::Timestamp{i, 0}}}));
  std::vector<std::string> seen;
  auto reg =
      messages.OrderBy("timestamp").LimitToLast(3).Listen([&](const cloud::QuerySnapshot& s) {
        std::string ids;
        for (const auto& d : s) ids += d.Id();
        seen.push_back(ids);
      });
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0], "m2m3m4");
  // Timestamp 0 sorts before the window of m2, m3 and m4, so this write must pass unnoticed. The
  // next one, at 9, enters at the end and pushes m2 out.
  Ok(messages.Document("m0").SetAsync(
      Map{{"senderId", "alice"}, {"timestamp", cloud::Timestamp{0, 0}}}));
  Ok(messages.AddAsync(Map{{"senderId", "alice"}, {"timestamp", cloud::Timestamp{9, 0}}})
         .ContinueWith([](auto&) {}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen[1].substr(0, 4), "m3m4");
  // The new message has a generated id of 20 characters, and m3m4 adds 4, which makes 24.
  EXPECT_EQ(seen[1].size(), 24u);
  reg.Stop();
}

TEST_F(Listeners, NothingArrivesAfterStopNotEvenAQueuedSnapshot) {
  int calls = 0;
  auto reg = db.Document(kDoc).Listen([&](const cloud::DocumentSnapshot&) { ++calls; });
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return calls == 1; }));
  auto write = db.Document(kDoc).SetAsync(Map{{"a", 1}});
  // Nothing pumps the main thread between the write and Stop, so the snapshot is queued but not
  // delivered when the registration ends. Pumping here would deliver it and defeat the test.
  ASSERT_TRUE(QueuedForMainThread());
  EXPECT_TRUE(write.IsCompletedSuccessfully());
  EXPECT_TRUE(reg.IsActive());
  reg.Stop();
  // Stopping twice must be harmless.
  reg.Stop();
  EXPECT_FALSE(reg.IsActive());
  Ok(db.Document(kDoc).SetAsync(Map{{"a", 2}}));
  Frames(3);
  EXPECT_EQ(calls, 1);
  cloud::ListenerRegistration().Stop();  // an empty handle is harmless
}

TEST_F(Listeners, AListenerMayStopItselfInItsCallback) {
  int calls = 0;
  // Declared before Listen so that the callback can capture it. This relies on the first snapshot
  // arriving after the assignment: a callback from inside Listen would stop an empty handle and
  // leave the listener running.
  cloud::ListenerRegistration reg;
  reg = db.Document(kDoc).Listen([&](const cloud::DocumentSnapshot&) {
    ++calls;
    reg.Stop();
  });
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return calls == 1; }));
  Ok(db.Document(kDoc).SetAsync(Map{{"a", 1}}));
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(Listeners, AnErrorIsDeliveredOnceAndEndsTheListener) {
  // The listen function takes the error callback, so the loop can give each case a fresh error
  // list.
  struct Case {
    const char* what;
    std::function<cloud::ListenerRegistration(std::function<void(const engine::Error&)>)> listen;
    const char* kind;
  };
  // Generic, because it stands in for both a document and a query callback.
  auto never = [](const auto&) { ADD_FAILURE() << "a snapshot after an error"; };
  std::vector<Case> cases = {
      {"refused by the rules",
       [&](auto on_error) {
         return db.Document("users/bob/userData/mainData").Listen(never, on_error);
       },
       "permission-denied"},
      {"a refused query",
       [&](auto on_error) { return db.Collection("users/bob/userData").Listen(never, on_error); },
       "permission-denied"},
      {"an armed fault",
       [&](auto on_error) {
         // Armed right before the Listen it is meant for, so that no earlier case can use it up.
         cloud::Faults::FailNext("documents.listen", kDoc, engine::Error("unavailable", "down"));
         return db.Document(kDoc).Listen(never, on_error);
       },
       "unavailable"},
      {"a closed store",
       [&](auto on_error) {
         // The store is a local that is gone once this function returns, so the error and the
         // registration are checked after its end.
         cloud::Documents closed;
         return closed.Document(kDoc).Listen(never, on_error);
       },
       "unavailable"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    auto reg = c.listen([&](const engine::Error& e) { errors.push_back(e.Kind()); });
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !errors.empty(); })) << c.what;
    Ok(db.AsServer().Document("users/bob/userData/mainData").SetAsync(Map{{"x", errors.size()}}));
    Frames(3);
    // Comparing the whole list checks the kind and also that there was exactly one error.
    EXPECT_EQ(errors, std::vector<std::string>{c.kind}) << c.what;
    EXPECT_FALSE(reg.IsActive()) << c.what;
  }
}

TEST_F(Listeners, ASecondProcessWritingWakesTheListener) {
  std::vector<cloud::DocumentSnapshot> seen;
  auto reg = db.Document(kDoc).Listen([&](const cloud::DocumentSnapshot& s) { seen.push_back(s); });
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 1; }));
  // Started only after the first snapshot is in. Otherwise the child's write could already be part
  // of that snapshot, and a second one would not follow.
  auto child = StartChild("write", dir.str());
  ASSERT_GT(child.pid, 0);
  // This test waits for the child to exit and reads nothing from it, so its end of the channel is
  // closed at once.
  close(child.acks);
  EXPECT_EQ(WaitChild(child.pid), 0);
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 2; }, 3000));
  EXPECT_TRUE(seen[1].Get<bool>("fromChild"));
  // And this process sees the other's write on a plain read too.
  EXPECT_TRUE(Read(kDoc).Get<bool>("fromChild"));
  reg.Stop();
}

}  // namespace
}  // namespace cloud_testing
