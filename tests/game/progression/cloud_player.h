// A running engine with the real cloud open on the fixture's folders, and
// helpers to sign a player in and to write and read their progress
// document ("users/<uid>/userData/mainData") directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cloud/auth/auth.h"
#include "cloud/cloud_services.h"
#include "cloud/documents/documents.h"
#include "tests/support/game_fixture.h"

namespace progression_test {

class CloudPlayer : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::Status opened = cloud::CloudServices::Open(cloud_dir_.str(), device_dir_.str());
    ASSERT_TRUE(opened.ok()) << opened.error().FullText();
  }
  void TearDown() override {
    cloud::CloudServices::Close();
    GameFixture::TearDown();
  }

  // Creates and signs in an account; its user id, or "" on failure.
  std::string SignIn(const std::string& email = "amal@example.com") {
    auto created =
        cloud::Auth::DefaultInstance()->CreateUserWithEmailAndPassword(email, "secret-1");
    if (!WaitFor([&] { return created.IsCompleted(); }, "the sign-up")) return {};
    EXPECT_TRUE(created.IsCompletedSuccessfully()) << created.Exception().FullText();
    return created.IsCompletedSuccessfully() ? created.Result().user_id : std::string();
  }

  static std::string ProgressPath(const std::string& uid) {
    return "users/" + uid + "/userData/mainData";
  }

  void SetProgress(const std::string& uid, cloud::Map fields) {
    auto write =
        cloud::Documents::DefaultInstance().Document(ProgressPath(uid)).SetAsync(std::move(fields));
    ASSERT_TRUE(WaitFor([&] { return write.IsCompleted(); }, "the progress write"));
    ASSERT_TRUE(write.IsCompletedSuccessfully()) << write.Exception().FullText();
  }

  cloud::DocumentSnapshot Progress(const std::string& uid) {
    auto read = cloud::Documents::DefaultInstance().Document(ProgressPath(uid)).GetSnapshotAsync();
    if (!WaitFor([&] { return read.IsCompleted(); }, "the progress read")) return {};
    EXPECT_TRUE(read.IsCompletedSuccessfully()) << read.Exception().FullText();
    return read.IsCompletedSuccessfully() ? read.Result() : cloud::DocumentSnapshot();
  }
};

}  // namespace progression_test
