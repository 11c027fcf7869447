/*
 * Checks that totalPoints in a player's userData/mainData document ends up as score in the
 * player's profile, users/{uid}. SetUp registers the trigger on the fixture's database; the score
 * tests then write progress documents and read the profile back. The score does not have to be
 * there when the write's task completes, so the tests either pump the main thread until it shows
 * or close the database, which runs the hooks still owed. One test leaves the score aside and
 * counts hook calls, to pin down what adding a hook under a used name does.
 */
#include "cloud/functions/functions.h"

#include <gtest/gtest.h>

#include <atomic>

#include "tests/cloud/documents/documents_fixture.h"

namespace cloud_testing {
namespace {

using cloud::FieldValue;
using cloud::Map;

class ScoreTrigger : public DocumentsTest {
 protected:
  // The base fixture comes first because Register works on the database it prepares.
  void SetUp() override {
    DocumentsTest::SetUp();
    cloud::Functions::Register(db);
  }
  // A profile that is missing or has no score yet reads as -1, so a wait for 0 cannot end before
  // the trigger has really written a 0.
  int64_t ScoreOf(const std::string& uid_) {
    auto snap = Read("users/" + uid_);
    return snap.TryGet<int64_t>("score").value_or(-1);
  }
};

TEST_F(ScoreTrigger, TotalPointsReachTheProfileByMerge) {
  Put("users/alice", Map{{"username", "ana"}, {"email", "a@x"}});
  Ok(db.Document("users/alice/userData/mainData").SetAsync(Map{{"level", 1}, {"totalPoints", 0}}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return ScoreOf("alice") == 0; }));
  // 0 plus 10 gives the 10 awaited below. The second field changes in the same update and must not
  // reach the profile.
  Ok(db.Document("users/alice/userData/mainData")
         .UpdateAsync(Map{{"totalPoints", FieldValue::Increment(10)},
                          {"Devuvuvs", FieldValue::ArrayUnion({7})}}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return ScoreOf("alice") == 10; }));
  // The whole map is compared, so a merge that dropped username or email, or carried over a
  // further field, would fail here.
  EXPECT_EQ(Read("users/alice").Fields(),
            (Map{{"username", "ana"}, {"email", "a@x"}, {"score", 10}}));
  // A missing profile is created with the score.
  uid = "bob";
  // No profile was put for bob, so ScoreOf goes from -1 to 5 only if the trigger creates the
  // document.
  Ok(db.Document("users/bob/userData/mainData").SetAsync(Map{{"totalPoints", 5}}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return ScoreOf("bob") == 5; }));
}

TEST_F(ScoreTrigger, OnlyAChangeOfTotalPointsInTheProgressDocumentCounts) {
  // Profile and progress start out equal at 999. The writes that must not count carry the values 1
  // and 2, so a score taken from one of them would be visible in seen.
  Put("users/alice", Map{{"score", 999}});
  Put("users/alice/userData/mainData", Map{{"totalPoints", 999}, {"currentXP", 0}});
  std::vector<int64_t> seen;
  auto reg = db.Document("users/alice").Listen([&](const cloud::DocumentSnapshot& s) {
    seen.push_back(s.Get<int64_t>("score"));
  });
  // The listener's first snapshot has to arrive before the writes start, or 999 might never be
  // recorded.
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 1; }));
  Ok(db.Document("users/alice/userData/mainData").UpdateAsync(Map{{"currentXP", 4}}));
  // This has the right collection but another document name; the next write has the right document
  // name but another collection. Both carry totalPoints, so the path alone must rule them out.
  Ok(db.Document("users/alice/userData/trajetsCompleted").SetAsync(Map{{"totalPoints", 1}}));
  Ok(db.Document("users/alice/other/mainData").SetAsync(Map{{"totalPoints", 2}}));
  Ok(db.Document("users/alice/userData/mainData").UpdateAsync(Map{{"totalPoints", 30}}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<int64_t>{999, 30}));
  reg.Stop();
}

TEST_F(ScoreTrigger, ABurstOfChangesEndsAtTheLatestScore) {
  std::vector<engine::Task<void>> writes;
  // The writes are started without waiting for one another, and the first one creates the
  // document. 30 merges of 3 give 90; scores in between may or may not appear, only the last one
  // is awaited.
  for (int i = 0; i < 30; ++i)
    writes.push_back(db.Document("users/alice/userData/mainData")
                         .SetAsync(Map{{"totalPoints", FieldValue::Increment(3)}},
                                   cloud::SetOptions::MergeAll()));
  Ok(engine::WhenAll(writes));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return ScoreOf("alice") == 90; }));
}

TEST_F(ScoreTrigger, AHookAddedAgainUnderItsNameReplacesTheFirst) {
  // What lets the composition root register the triggers at every open.
  std::atomic<int> first{0}, second{0};
  db.AddCommitHook("probe",
                   [&](const cloud::DocumentChange&, const cloud::Documents&) { ++first; });
  // Same name as above, so this hook takes the place of the first, which must stay at 0.
  db.AddCommitHook("probe",
                   [&](const cloud::DocumentChange&, const cloud::Documents&) { ++second; });
  db.Close();
  ASSERT_TRUE(db.Open(dir.str()).ok());  // hooks outlive a reopen
  // Added a third time, after the reopen. If it stood beside the hook that outlived the reopen,
  // one write would count twice and second would be 2.
  db.AddCommitHook("probe",
                   [&](const cloud::DocumentChange&, const cloud::Documents&) { ++second; });
  Ok(db.Document("users/alice/userData/other").SetAsync(Map{{"x", 1}}));
  // The counters are read after Close, since a hook may still be due when the write completes. The
  // hooks refer to these local counters, so they must have run before the test ends.
  db.Close();  // runs what the hooks still owe
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(ScoreTrigger, ClosingRightAfterAChangeStillWritesTheScore) {
  // Nothing is pumped between the write and Close, so the 42 has to survive the closing and be
  // found in the store opened again from the same folder.
  Ok(db.Document("users/alice/userData/mainData").SetAsync(Map{{"totalPoints", 42}}));
  db.Close();
  ASSERT_TRUE(db.Open(dir.str()).ok());
  EXPECT_EQ(ScoreOf("alice"), 42);
}

TEST_F(ScoreTrigger, ALeaderboardOfAnotherPlayerFollowsCollectedPoints) {
  Put("users/alice", Map{{"displayName", "Alice"}, {"score", 0}});
  Put("users/alice/userData/mainData", Map{{"totalPoints", 0}});
  Put("users/bob", Map{{"displayName", "Bob"}, {"score", 15}});
  // Bob opens the listener and Alice makes the later write, so the change has to reach a query
  // held by another player.
  uid = "bob";
  std::vector<std::string> boards;
  auto reg = db.Collection("users").OrderByDescending("score").Listen([&](const auto& s) {
    std::string order;
    for (const auto& d : s) order += d.Id() + " ";
    boards.push_back(order);
  });
  // Waiting for the first board fixes the order before the update: bob with 15 ahead of alice with
  // 0.
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return boards.size() == 1; }));
  EXPECT_EQ(boards[0], "bob alice ");
  uid = "alice";
  // 0 plus 20 puts alice above bob's 15. The write touches only her progress document, so the
  // board can change only through the trigger's score.
  Ok(db.Document("users/alice/userData/mainData")
         .UpdateAsync(Map{{"totalPoints", FieldValue::Increment(20)}}));
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return boards.size() == 2; }));
  EXPECT_EQ(boards[1], "alice bob ");
  reg.Stop();
}

}  // namespace
}  // namespace cloud_testing
