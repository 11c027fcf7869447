#include <gtest/gtest.h>

#include <string>

#include "cloud/faults.h"
#include "engine/core/time.h"
#include "engine/core/timers.h"
#include "game/data/player_prefs_manager.h"
#include "tests/game/signin/signin_fixture.h"

namespace signin_test {
namespace {

using engine::LogLevel;

class PhoneSignIn : public SignInFixture {
 protected:
  void SetUp() override {
    SignInFixture::SetUp();
    OpenSignIn();
  }
  std::string Status() const { return phone_->logTxt->text; }
  std::string StoredId() const {
    return device::Preferences::Current().GetString("verificationId", "");
  }
  // Sends a code to prefix option + typed number and waits for the outcome.
  void Send(int prefixOption, const std::string& typed) {
    phone_->countrySelector->SetValue(prefixOption);
    phone_->phoneInp->SetText(typed);
    phone_->logTxt->text = "";
    phone_->sendSMS();
    WaitFor([&] { return !Status().empty(); }, "the panel's status");
  }
};

TEST_F(PhoneSignIn, TheCodeGoesToThePrefixJoinedToTheNumberAsTyped) {
  Send(0, "600000042");
  EXPECT_EQ(Status(), "Code send success!!");
  EXPECT_TRUE(HasLog("send sms pressed"));
  EXPECT_TRUE(HasLog("Phone number to verify: +212600000042"));
  EXPECT_TRUE(cloud::Outbox::LatestSmsTo(cloud_dir_.str(), "+212600000042"));
  const std::string first = StoredId();
  EXPECT_FALSE(first.empty());

  // A second code for the other prefix replaces the stored id.
  Send(1, "612345678");
  EXPECT_EQ(Status(), "Code send success!!");
  EXPECT_TRUE(cloud::Outbox::LatestSmsTo(cloud_dir_.str(), "+33612345678"));
  EXPECT_NE(StoredId(), first);
  EXPECT_FALSE(StoredId().empty());

  // A space or a separator is sent as typed, and the service refuses it.
  Send(0, "600 000042");
  EXPECT_NE(Status(), "Code send success!!");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Error: " + Status()));
  EXPECT_FALSE(cloud::Outbox::LatestSmsTo(cloud_dir_.str(), "+212600 000042"));
}

TEST_F(PhoneSignIn, ARefusedRequestShowsTheServiceText) {
  cloud::Faults::FailNext("auth.phone", "+212600000042",
                          engine::Error("quota-exceeded", "SMS quota exceeded."));
  Send(0, "600000042");
  EXPECT_EQ(Status(), "SMS quota exceeded.");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Error: SMS quota exceeded."));
  EXPECT_EQ(StoredId(), "");
}

TEST_F(PhoneSignIn, TheTypedCodeSignsInAndStaysInTheSignInScene) {
  Send(0, "600000042");
  auto sms = cloud::Outbox::LatestSmsTo(cloud_dir_.str(), "+212600000042");
  ASSERT_TRUE(sms);

  // A wrong code is logged; the status keeps what it showed.
  phone_->EnterCode_Inp->SetText(sms->code == "000000" ? "111111" : "000000");
  phone_->VerifyOtp();
  WaitFor([&] { return log_.ContainsSubstring("invalid-verification-code"); }, "the refusal");
  EXPECT_EQ(Status(), "Code send success!!");
  EXPECT_FALSE(Auth().CurrentUser());

  phone_->EnterCode_Inp->SetText(sms->code);
  phone_->VerifyOtp();
  WaitFor([&] { return Status() == "Success"; }, "the sign-in");
  EXPECT_TRUE(HasLog("verify otp pressed"));
  EXPECT_TRUE(HasLog("User signed in successfully"));
  EXPECT_TRUE(HasLog("Phone number: +212600000042"));
  EXPECT_TRUE(HasLog("Phone provider ID: phone"));
  ASSERT_TRUE(Auth().CurrentUser());
  Step(40);
  EXPECT_EQ(Scene(), "SignIn");
  EXPECT_EQ(game::PlayerPrefsManager::LoadString("loginMail", "none"), "none");
}

// The request gives the service the panel's time-out, three minutes by
// default, to find the code by itself: after the code is sent, that wait is
// still on at 179 s of game time and over at 180 s.
TEST_F(PhoneSignIn, TheRequestWaitsThreeMinutesForTheCode) {
  EXPECT_EQ(phone_->phoneAuthTimeoutMs, 180000u);
  const int waiting = engine::Timers::Waiting();
  Send(0, "600000042");
  ASSERT_EQ(Status(), "Code send success!!");
  EXPECT_EQ(engine::Timers::Waiting(), waiting + 1) << "the time-out waits";
  const double sent = engine::Time::unscaledTime();
  while (engine::Time::unscaledTime() < sent + 179) engine().Step(1.0f);
  EXPECT_EQ(engine::Timers::Waiting(), waiting + 1) << "still waiting at 179 s";
  while (engine::Time::unscaledTime() < sent + 181) engine().Step(1.0f);
  EXPECT_EQ(engine::Timers::Waiting(), waiting) << "over by 181 s";
  EXPECT_EQ(Status(), "Code send success!!") << "the time-out shows nothing";
}

// The id outlives the panel: a reopened scene checks the code it was sent.
TEST_F(PhoneSignIn, ACodeCanBeCheckedAfterTheSceneWasReopened) {
  Send(0, "600000042");
  auto sms = cloud::Outbox::LatestSmsTo(cloud_dir_.str(), "+212600000042");
  ASSERT_TRUE(sms);
  OpenSignIn();
  ASSERT_TRUE(phone_);
  phone_->EnterCode_Inp->SetText(sms->code);
  phone_->VerifyOtp();
  WaitFor([&] { return Status() == "Success"; }, "the sign-in after reopening");
}

}  // namespace
}  // namespace signin_test
