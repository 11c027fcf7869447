// The services opened together: requests run as the signed-in user, and the
// score trigger fills the profile from the progress document.
#include "cloud/cloud_services.h"

#include <gtest/gtest.h>

#include "cloud/auth/auth.h"
#include "cloud/documents/documents.h"
#include "tests/support/game_fixture.h"

namespace {

using cloud::Documents;

class CloudServicesTest : public testing_support::GameFixture {
 protected:
  // Pumps through the fixture's WaitFor until the task completes, then hands the same task back. A
  // faulted or cancelled task is returned too, so callers check the outcome themselves.
  template <class T>
  engine::Task<T> Wait(engine::Task<T> task) {
    WaitFor([&] { return task.IsCompleted(); }, "the cloud request");
    return task;
  }
  // Creating the account also signs the new user in, which is why CurrentUserId can supply the id.
  // A failure is recorded with EXPECT because gtest's ASSERT macros need a function returning
  // void.
  std::string SignUp(const std::string& mail) {
    auto user =
        Wait(cloud::Auth::DefaultInstance()->CreateUserWithEmailAndPassword(mail, "secret-123"));
    EXPECT_TRUE(user.IsCompletedSuccessfully()) << user.Exception().FullText();
    return cloud::Auth::DefaultInstance()->CurrentUserId();
  }
};

TEST_F(CloudServicesTest, RequestsRunAsTheSignedInPlayer) {
  ASSERT_TRUE(cloud::CloudServices::Open(cloud_dir_.str(), device_dir_.str()).ok());
  auto& db = Documents::DefaultInstance();
  std::string amina = SignUp("amina@example.com");
  ASSERT_TRUE(Wait(db.Document("users/" + amina)
                       .SetAsync({{"username", "amina"}, {"email", "amina@example.com"}}))
                  .IsCompletedSuccessfully());
  ASSERT_TRUE(
      Wait(db.Document("users/" + amina + "/userData/mainData").SetAsync({{"totalPoints", 40}}))
          .IsCompletedSuccessfully());

  // From here on requests run as the second player, so the reads below see the first player's
  // documents from outside.
  Wait(cloud::Auth::DefaultInstance()->SignOut());
  std::string youssef = SignUp("youssef@example.com");
  ASSERT_NE(youssef, amina);
  auto other = Wait(db.Document("users/" + amina).GetSnapshotAsync());
  ASSERT_TRUE(other.IsCompletedSuccessfully()) << other.Exception().FullText();
  EXPECT_FALSE(other.Result().ContainsField("email"));
  EXPECT_FALSE(other.Result().ContainsField("username"));
  auto profile = Wait(db.Document("users/" + amina).GetSnapshotAsync());
  // The test itself stored no "score": the trigger copied it from totalPoints, so 40 in
  // userData/mainData becomes 40 in the profile.
  ASSERT_TRUE(profile.Result().ContainsField("score"))
      << "the trigger ran after the progress write committed";
  EXPECT_EQ(profile.Result().Get<int64_t>("score"), 40);
  auto progress = Wait(db.Document("users/" + amina + "/userData/mainData").GetSnapshotAsync());
  // A foreign profile is readable with fields left out, while a foreign progress document is
  // refused outright.
  ASSERT_TRUE(progress.IsFaulted());
  EXPECT_EQ(progress.Exception().Kind(), "permission-denied");
  cloud::CloudServices::Close();
}

}  // namespace
