// A signed-in player ("amina@example.com") on the player fixture's phone
// and cloud, and a live Database; helpers to seed and read the player's
// documents directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cloud/faults.h"
#include "engine/core/game_object.h"
#include "game/data/database.h"
#include "tests/support/player_fixture.h"

namespace game_testing {

class DatabaseFixture : public testing_support::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    uid_ = SignUp("amina@example.com", "secret-123");
    ASSERT_FALSE(uid_.empty());
    db_ = &engine::GameObject::Create("Database").AddComponent<game::Database>();
    log_.Clear();
  }

  void Ok(engine::Task<void> task) {
    Wait(task);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.Exception().FullText();
  }

  using PlayerFixture::ProgressPath;
  std::string ProgressPath() const { return ProgressPath(uid_); }
  std::string TrailsPath() const { return "users/" + uid_ + "/userData/trajetsCompleted"; }

  // Runs a cycle for the signed-in player and waits until it called back.
  void InitializeAndWait() {
    int loaded = 0;
    db_->Initialize(uid_, [&loaded] { ++loaded; });
    WaitFor([&] { return loaded == 1; }, "the progress record to load");
  }
  bool WaitForLine(const std::string& line) {
    return WaitFor([&] { return log_.Contains(line); }, "the log line \"" + line + "\"");
  }
  // Lets chains of cloud requests run out, for tests that check that nothing
  // else happens: the store's worker serves requests in order, so a later
  // read finishing means the earlier ones have, and the frames after it run
  // their continuations (which may send the next request of a chain).
  void Settle(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) {
      Wait(Docs().Document("users/" + uid_).GetSnapshotAsync());
      Step(2);
    }
  }

  std::string uid_;
  game::Database* db_ = nullptr;
};

}  // namespace game_testing
