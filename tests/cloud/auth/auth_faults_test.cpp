/*
 * Arms faults and checks what the auth service makes of them: a failure, a cancellation, a late
 * completion or no answer. A fault is picked out by operation kind and path, where the path is an
 * email, a link, a provider or a phone number, and it has to be armed before the call it should
 * hit. The last test uses no armed fault; it damages the account database itself, first through a
 * second SQLite connection and then by overwriting the file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <sqlite3.h>

#include <fstream>

#include "cloud/auth/outbox.h"
#include "tests/cloud/auth/auth_fixture.h"

namespace cloud_test {
namespace {

using cloud::Credential;
using cloud::Faults;

class AuthFaults : public AuthFixture {
 protected:
  // Waits (wall time, for the worker) until something is queued for the
  // main thread, without draining it.
  static bool WaitForPosted() {
    // The limit is on the real clock because the worker runs in real time; the fixture's manual
    // clock stands still unless a test moves it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (engine::MainThread::Pending() == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }
};

// Each operation asks for its own op kind and path, and a failure armed for
// it is what the caller sees; the fault is used up, so the retry works.
TEST_F(AuthFaults, EveryOperationObeysAFailArmedForItsKindAndPath) {
  SignUp("player@example.com");
  ASSERT_EQ(ErrorKind(auth_->SendEmailVerification()), "<ok>");
  // Fetched before the table is built, because the followLink case needs the link both as its path
  // and as its argument.
  const auto link = cloud::Outbox::LatestMailTo(cloud_.str(), "player@example.com")->link;

  struct Case {
    const char* op;
    std::string path;
    std::function<engine::Task<void>()> run;
  };
  // The operations return tasks with different result types; turning them into Task<void> lets one
  // std::function type hold them.
  auto as_void = [](auto task) { return engine::AsVoidTask(task); };
  std::vector<Case> cases = {
      {"auth.signUp", "new@example.com",
       [&] {
         return as_void(auth_->CreateUserWithEmailAndPassword("new@example.com", "secret1"));
       }},
      {"auth.signIn", "player@example.com",
       [&] { return as_void(auth_->SignInWithEmailAndPassword("player@example.com", "secret1")); }},
      {"auth.reload", "player@example.com", [&] { return as_void(auth_->Reload()); }},
      {"auth.updateProfile", "player@example.com",
       [&] {
         return auth_->UpdateUserProfile({"Name", {}});
       }},
      {"auth.sendVerification", "player@example.com",
       [&] { return auth_->SendEmailVerification(); }},
      {"auth.followLink", link, [&] { return auth_->FollowLink(link); }},
      {"auth.credential", "apple.com",
       [&] {
         return as_void(auth_->SignInWithCredential(
             Credential::OAuth("apple.com", AppleToken("sub", "n"), "n")));
       }},
      {"auth.signOut", "", [&] { return auth_->SignOut(); }},
  };
  for (auto& c : cases) {
    if (!auth_->CurrentUser()) {
      ASSERT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "secret1")),
                "<ok>");
    }
    if (c.path.empty()) c.path = *auth_->CurrentUser()->email;
    // A decoy whose path matches no case. One fault still armed after the failed run shows that
    // the matching fault was used up and the decoy was left alone.
    Faults::FailNext("", "not-this-path", engine::Error("unavailable", "wrong path"));
    Faults::FailNext(c.op, c.path, engine::Error("unavailable", std::string("down: ") + c.op));
    auto failed = c.run();
    ASSERT_TRUE(Await(failed)) << c.op;
    EXPECT_TRUE(failed.IsFaulted()) << c.op;
    EXPECT_EQ(failed.Exception().Message(), std::string("down: ") + c.op);
    EXPECT_EQ(Faults::Armed(), 1) << c.op;
    EXPECT_EQ(ErrorKind(c.run()), "<ok>") << c.op;
    // Drops the decoy; left in place, it would make the count 2 in the next round.
    Faults::Clear();
  }
}

TEST_F(AuthFaults, AFailedSignUpCreatesNothingAndAFailedSignOutKeepsTheUser) {
  // The "*" path lets the fault hit without naming the address.
  Faults::FailNext("auth.signUp", "*", engine::Error("unavailable", "no network"));
  EXPECT_EQ(ErrorKind(auth_->CreateUserWithEmailAndPassword("a@example.com", "secret1")),
            "unavailable");
  EXPECT_EQ(auth_->CurrentUserId(), "");
  auto user = SignUp("a@example.com");  // the address is still free

  Faults::FailNext("auth.signOut", "a@example.com", engine::Error("unavailable", "no network"));
  EXPECT_EQ(ErrorKind(auth_->SignOut()), "unavailable");
  EXPECT_EQ(auth_->CurrentUserId(), user.user_id);
  // Reopening shows that the kept session survived the failed sign-out too, not just the user in
  // memory.
  Restart();
  EXPECT_EQ(auth_->CurrentUserId(), user.user_id);
}

TEST_F(AuthFaults, ACancelledSignInIsCancelledAndSignsNobodyIn) {
  SignUp("a@example.com");
  auth_->SignOut();
  Faults::CancelNext("auth.signIn", "a@example.com");
  auto task = auth_->SignInWithEmailAndPassword("a@example.com", "secret1");
  EXPECT_EQ(ErrorKind(task), "<cancelled>");
  EXPECT_EQ(auth_->CurrentUserId(), "");
}

TEST_F(AuthFaults, ADelayedOperationCompletesTheAskedNumberOfFramesLate) {
  SignUp("a@example.com");
  Faults::DelayNext("auth.reload", "a@example.com", 3);
  auto task = auth_->Reload();
  // Draining before the worker has posted would use up a frame without bringing the completion
  // closer, and the count below would be off.
  ASSERT_TRUE(WaitForPosted());  // the worker is done; the completion waits
  // With a delay of 3, the first two drains leave the task open and the third completes it.
  for (int frame = 1; frame <= 2; ++frame) {
    engine::MainThread::Drain();
    EXPECT_FALSE(task.IsCompleted()) << frame;
  }
  engine::MainThread::Drain();
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(AuthFaults, NoSnapshotLeavesTheTaskPendingWhileLaterWorkCompletes) {
  SignUp("a@example.com");
  Faults::NoSnapshotNext("auth.reload", "a@example.com");
  auto lost = auth_->Reload();
  // The first reload used the fault up, so this one runs normally. Awaiting it also gives the lost
  // task a fair chance to complete before the check.
  EXPECT_EQ(ErrorKind(auth_->Reload()), "<ok>");
  EXPECT_FALSE(lost.IsCompleted());
}

TEST_F(AuthFaults, PhoneVerificationReportsAFailureOrNothing) {
  std::vector<std::string> seen;
  cloud::PhoneVerificationListener listener;
  listener.on_verification_failed = [&](const engine::Error& e) { seen.push_back(e.Message()); };
  listener.on_code_sent = [&](const std::string&, const std::string&) { seen.push_back("sent"); };

  Faults::FailNext("auth.phone", "+212600000001", engine::Error("unavailable", "no signal"));
  auth_->PhoneProvider().VerifyPhoneNumber({"+212600000001", 1000, ""}, listener);
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, std::vector<std::string>{"no signal"});

  // Without clearing, the next wait would end at once on the old entry.
  seen.clear();
  Faults::NoSnapshotNext("auth.phone", "+212600000001");
  auth_->PhoneProvider().VerifyPhoneNumber({"+212600000001", 1000, ""}, listener);
  // The first number's request is swallowed, so the single "sent" comes from the second number.
  // The one message in the outbox confirms that no code went out for the first.
  auth_->PhoneProvider().VerifyPhoneNumber({"+212600000002", 1000, ""}, listener);
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, std::vector<std::string>{"sent"});
  EXPECT_EQ(cloud::Outbox::Messages(cloud_.str()).size(), 1u);
}

// The account store reports its own failures as the operation's error,
// under the cloud's one SQLite policy.
TEST_F(AuthFaults, AStoreFailureIsTheOperationsErrorAndADamagedStoreIsDataLoss) {
  SignUp("player@example.com");
  // A second connection to the live database removes a table that sign-in needs, so the next
  // statement touching it fails inside the running service.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((cloud_.path() / "auth.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE failed_sign_ins", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  auto signIn = auth_->SignInWithEmailAndPassword("player@example.com", "secret1");
  ASSERT_EQ(ErrorKind(signIn), "unavailable");
  EXPECT_TRUE(signIn.Exception().Message().starts_with("auth store failed while "))
      << signIn.Exception().Message();

  // The service has to let go of the file before it is overwritten. The write-ahead log and
  // shared-memory files go too, because SQLite could otherwise apply old pages from the log on top
  // of the damaged file.
  auth_.reset();
  std::ofstream(cloud_.path() / "auth.db", std::ios::trunc) << std::string(8192, 'x');
  for (const char* extra : {"auth.db-wal", "auth.db-shm"})
    std::filesystem::remove(cloud_.path() / extra);
  auto opened = cloud::Auth::Open(Settings());
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().Kind(), "data-loss") << opened.error().FullText();
}

}  // namespace
}  // namespace cloud_test
