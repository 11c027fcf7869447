// A running engine with the real cloud on a temporary folder, a phone on a
// temporary device folder, a signed-in player and a live Database; helpers
// to seed and read the player's documents directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cloud/auth/auth.h"
#include "cloud/cloud_services.h"
#include "cloud/documents/documents.h"
#include "cloud/faults.h"
#include "device/device.h"
#include "engine/core/game_object.h"
#include "game/data/database.h"
#include "tests/support/game_fixture.h"

namespace game_testing {

class DatabaseFixture : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    device::Device::Open(device_dir_.path());
    ASSERT_TRUE(cloud::CloudServices::Open(cloud_dir_.str(), device_dir_.str()).ok());
    auto user = cloud::Auth::DefaultInstance()->CreateUserWithEmailAndPassword("amina@example.com",
                                                                               "secret-123");
    ASSERT_TRUE(WaitFor([&] { return user.IsCompleted(); }, "the sign-up"));
    ASSERT_TRUE(user.IsCompletedSuccessfully()) << user.Exception().FullText();
    uid_ = cloud::Auth::DefaultInstance()->CurrentUserId();
    db_ = &engine::GameObject::Create("Database").AddComponent<game::Database>();
    log_.Clear();
  }
  void TearDown() override {
    cloud::CloudServices::Close();
    device::Device::Close();
    GameFixture::TearDown();
  }

  // Waits for the task (on the cloud's workers) and hands it back finished.
  template <class T>
  engine::Task<T> Wait(engine::Task<T> task) {
    WaitFor([&] { return task.IsCompleted(); }, "the task");
    return task;
  }
  void Ok(engine::Task<void> task) {
    Wait(task);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.Exception().FullText();
  }

  static cloud::Documents& Docs() { return cloud::Documents::DefaultInstance(); }
  std::string ProgressPath() const { return "users/" + uid_ + "/userData/mainData"; }
  std::string TrailsPath() const { return "users/" + uid_ + "/userData/trajetsCompleted"; }

  void Seed(const std::string& path, cloud::Map fields) {
    Ok(Docs().Document(path).SetAsync(std::move(fields)));
  }
  cloud::DocumentSnapshot Read(const std::string& path) {
    auto read = Wait(Docs().Document(path).GetSnapshotAsync());
    EXPECT_TRUE(read.IsCompletedSuccessfully()) << read.Exception().FullText();
    return read.IsCompletedSuccessfully() ? read.Result() : cloud::DocumentSnapshot();
  }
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
