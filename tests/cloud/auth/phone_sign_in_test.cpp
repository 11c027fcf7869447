/*
 * Follows phone sign-in from the request for a code to the account it opens. Verify starts a
 * request and gathers listener callbacks in a shared record, Sent waits until a code has gone out,
 * and SignIn trades the verification id and code for a session. Codes are read from the outbox, as
 * a user would read the SMS. Two clocks are involved: the listener's timeout runs on engine time,
 * moved by Frame, while code expiry runs on the fixture's manual clock.
 */
#include <gtest/gtest.h>

#include "cloud/auth/outbox.h"
#include "engine/core/frame_hooks.h"
#include "tests/cloud/auth/auth_fixture.h"

namespace cloud_test {
namespace {

using cloud::Credential;
using cloud::PhoneAuthProvider;

constexpr const char* kNumber = "+212600000001";

// One engine frame as far as the phone outcomes care: time, hooks, queue.
void Frame(float dt) {
  // Time moves first so the hooks see the new value, and the queue drains last so that what they
  // post arrives in the same frame.
  engine::Time::Advance(dt);
  engine::FrameHooks::Run(engine::FramePhase::AfterTime);
  engine::MainThread::Drain();
}

class PhoneSignIn : public AuthFixture {
 protected:
  // Held by shared pointer because the callbacks run after Verify has returned; the copies in the
  // listener keep it alive.
  struct Seen {
    std::vector<std::string> outcomes;
    std::string verification_id;
    std::string resend_token;
  };

  // Returns before any outcome is known; the caller has to pump the main thread and then read the
  // record.
  std::shared_ptr<Seen> Verify(const std::string& number, uint32_t timeout_ms = 60'000,
                               const std::string& resend = {}) {
    auto seen = std::make_shared<Seen>();
    cloud::PhoneVerificationListener listener;
    listener.on_verification_completed = [seen](const Credential&) {
      seen->outcomes.push_back("completed");
    };
    listener.on_verification_failed = [seen](const engine::Error& e) {
      EXPECT_TRUE(engine::MainThread::IsMainThread());
      seen->outcomes.push_back("failed: " + e.Kind());
    };
    listener.on_code_sent = [seen](const std::string& id, const std::string& token) {
      EXPECT_TRUE(engine::MainThread::IsMainThread());
      seen->outcomes.push_back("sent");
      seen->verification_id = id;
      seen->resend_token = token;
    };
    listener.on_code_auto_retrieval_timeout = [seen](const std::string& id) {
      // Ids differ from run to run, so a match with the id from on_code_sent is written as "same
      // id". That relies on the sent callback having come first.
      seen->outcomes.push_back("timed out: " +
                               std::string(id == seen->verification_id ? "same id" : id));
    };
    auth_->PhoneProvider().VerifyPhoneNumber({number, timeout_ms, resend}, listener);
    return seen;
  }

  // For tests that need a working code: waits for the first outcome and expects it to be "sent"
  // and nothing more.
  std::shared_ptr<Seen> Sent(const std::string& number, uint32_t timeout_ms = 60'000,
                             const std::string& resend = {}) {
    auto seen = Verify(number, timeout_ms, resend);
    EXPECT_TRUE(testing_support::PumpMainThreadUntil([&] { return !seen->outcomes.empty(); }));
    EXPECT_EQ(seen->outcomes, std::vector<std::string>{"sent"});
    return seen;
  }

  // Takes the latest message, so after a resend it gives the new code. Without any message it is
  // empty.
  std::string CodeFor(const std::string& number) {
    auto sms = cloud::Outbox::LatestSmsTo(cloud_.str(), number);
    return sms ? sms->code : std::string();
  }

  std::string SignIn(const std::string& id, const std::string& code) {
    return ErrorKind(auth_->SignInWithCredential(PhoneAuthProvider::GetCredential(id, code)));
  }
};

TEST_F(PhoneSignIn, CodeSentThenTimedOutOnEngineTimeThenTheCodeSignsIn) {
  auto seen = Sent(kNumber, 500);
  auto sms = cloud::Outbox::LatestSmsTo(cloud_.str(), kNumber);
  ASSERT_TRUE(sms);
  EXPECT_EQ(sms->code.size(), 6u);
  EXPECT_EQ(sms->code.find_first_not_of("0123456789"), std::string::npos);
  // The fixture's start time: SMS stamps come from the manual clock, which has not moved.
  EXPECT_EQ(sms->time, "2027-01-01T00:00:00Z");

  Frame(0.2f);
  Frame(0.2f);
  EXPECT_EQ(seen->outcomes.size(), 1u);  // 0.4 s: not yet
  // The timeout is 500 ms. Two frames reach 0.4 s and the third reaches 0.6 s, so it fires here.
  Frame(0.2f);
  EXPECT_EQ(seen->outcomes, (std::vector<std::string>{"sent", "timed out: same id"}));
  Frame(1.0f);
  EXPECT_EQ(seen->outcomes.size(), 2u);  // once only

  // The timeout ends the wait for automatic retrieval, not the life of the code, which still signs
  // in.
  auto task = auth_->SignInWithCredential(
      PhoneAuthProvider::GetCredential(seen->verification_id, sms->code));
  ASSERT_EQ(ErrorKind(task), "<ok>");
  EXPECT_EQ(task.Result().phone_number, kNumber);
  EXPECT_EQ(task.Result().provider_id, "phone");
  EXPECT_FALSE(task.Result().email.has_value());
  EXPECT_EQ(auth_->CurrentUserId(), task.Result().user_id);
  // Single use.
  EXPECT_EQ(SignIn(seen->verification_id, sms->code), "session-expired");

  // The same number later finds the same account.
  auth_->SignOut();
  auto again = Sent(kNumber);
  auto second = auth_->SignInWithCredential(
      PhoneAuthProvider::GetCredential(again->verification_id, CodeFor(kNumber)));
  ASSERT_EQ(ErrorKind(second), "<ok>");
  EXPECT_EQ(second.Result().user_id, task.Result().user_id);
}

TEST_F(PhoneSignIn, RefusesNumbersThatAreNotE164) {
  // In turn: no plus sign, a leading zero, a space, a missing plus again, too few digits, 16
  // digits where E.164 allows 15, and nothing at all.
  for (const char* bad : {"0612345678", "+0612345678", "+212 600000001", "212600000001", "+2126",
                          "+1234567890123456", ""}) {
    auto seen = Verify(bad);
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !seen->outcomes.empty(); }));
    EXPECT_EQ(seen->outcomes, std::vector<std::string>{"failed: invalid-phone-number"}) << bad;
  }
  // The refusals come before any SMS is written.
  EXPECT_TRUE(cloud::Outbox::Messages(cloud_.str()).empty());
}

TEST_F(PhoneSignIn, WrongCodesCountAndTheFifthUsesTheCodeUp) {
  auto seen = Sent(kNumber);
  const auto code = CodeFor(kNumber);
  // Picks a code that cannot be the real one, even if the real one happens to be 000000.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(SignIn(seen->verification_id, wrong), "invalid-verification-code") << i;
  // The fifth wrong try is still answered as a wrong code; the sixth call, with the right code,
  // finds it used up.
  EXPECT_EQ(SignIn(seen->verification_id, code), "session-expired");
  EXPECT_EQ(auth_->CurrentUserId(), "");
}

TEST_F(PhoneSignIn, CodesExpireAfterFiveMinutes) {
  auto seen = Sent(kNumber);
  clock_.AdvanceMinutes(4.9);
  // Shows that the code is still live at 4.9 minutes without using it up: a wrong entry gets the
  // wrong-code answer, not the expired one.
  EXPECT_EQ(SignIn(seen->verification_id, "not-it"), "invalid-verification-code");
  // 294'000 ms plus 6'000 ms is exactly 300'000, so a code is already expired at five minutes
  // sharp.
  clock_.AdvanceMinutes(0.1);
  EXPECT_EQ(SignIn(seen->verification_id, CodeFor(kNumber)), "session-expired");
}

TEST_F(PhoneSignIn, UnknownVerificationIdsAreRefused) {
  // An id that was never issued has its own error kind, distinct from one whose code has expired
  // or been used.
  EXPECT_EQ(SignIn("", "123456"), "invalid-verification-id");
  EXPECT_EQ(SignIn("no-such-id", "123456"), "invalid-verification-id");
}

TEST_F(PhoneSignIn, AResendTokenSendsANewCodeForItsOwnNumberOnly) {
  auto first = Sent(kNumber);
  // The resend opens a new verification with its own id; the new code must be paired with that id.
  auto resent = Sent(kNumber, 60'000, first->resend_token);
  EXPECT_NE(resent->verification_id, first->verification_id);
  EXPECT_EQ(cloud::Outbox::Messages(cloud_.str()).size(), 2u);
  EXPECT_EQ(SignIn(resent->verification_id, CodeFor(kNumber)), "<ok>");

  // The token was issued for kNumber, so using it with another number fails instead of sending a
  // code.
  auto other = Verify("+212600000002", 60'000, first->resend_token);
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !other->outcomes.empty(); }));
  EXPECT_EQ(other->outcomes, std::vector<std::string>{"failed: invalid-argument"});
}

}  // namespace
}  // namespace cloud_test
