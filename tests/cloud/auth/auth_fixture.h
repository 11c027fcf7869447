// A sign-in service on fresh cloud and device folders, with a clock the test
// advances, a cheap password-hash cost and an Apple key made once per run;
// the engine's systems are open (frames are driven by hand).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "cloud/auth/apple_token_signer.h"
#include "cloud/auth/auth.h"
#include "cloud/faults.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/startup.h"
#include "tests/support/temp_dir.h"

namespace cloud_test {

// Atomic because the service reads it through now_ms while the test's thread may move it.
// Fractions of a minute work: 5.5 adds 330'000 ms.
struct ManualClock {
  std::atomic<int64_t> ms{1'798'761'600'000};  // 2027-01-01T00:00:00Z
  void AdvanceMinutes(double minutes) { ms += static_cast<int64_t>(minutes * 60'000); }
};

// Waits for a task a worker thread completes, draining the main thread.
template <class T>
bool Await(const engine::Task<T>& task) {
  return testing_support::PumpMainThreadUntil([&] { return task.IsCompleted(); });
}

// Drains the main thread while it waits, so posted callbacks may run inside this call. The names
// in angle brackets are outcomes rather than error kinds. Tests call it first so that Result or
// Exception is read on a finished task.
template <class T>
std::string ErrorKind(const engine::Task<T>& task) {
  if (!Await(task)) return "<pending>";
  if (task.IsCanceled()) return "<cancelled>";
  return task.IsFaulted() ? task.Exception().Kind() : "<ok>";
}

class AuthFixture : public ::testing::Test {
 protected:
  // The key is made on first use and shared by later tests in the process, so tokens and the
  // configured public key match.
  static cloud::AppleTokenSigner& Signer() {
    static cloud::AppleTokenSigner signer =
        std::move(cloud::AppleTokenSigner::Generate("test-key").value());
    return signer;
  }

  // Global state is cleared before the engine starts, and the config is filled before Open,
  // because Settings copies it into the service.
  void SetUp() override {
    engine::ProcessState::ResetAll();
    engine::MainThread::Clear();
    engine::Time::Reset();
    engine::Debug::SetStderrEnabled(false);
    startup_ = std::make_unique<engine::Startup>();
    ASSERT_TRUE(startup_->Open().ok());
    config_.cloud_dir = cloud_.str();
    config_.project_id = "hunt-test";
    config_.app_id = "1:1:test";
    config_.apple_audience = "com.trailhunt.test";
    config_.apple_keys = {{"keys", nlohmann::json::array({Signer().PublicJwk()})}};
    auth_ = Open();
  }

  // The service closes before the engine systems it runs on. Clearing the queue last keeps
  // leftover callbacks out of the next test.
  void TearDown() override {
    auth_.reset();
    startup_.reset();
    engine::ProcessState::ResetAll();
    engine::MainThread::Clear();
    engine::Debug::SetStderrEnabled(true);
  }

  // now_ms captures this fixture, so a service opened with these settings must not outlive it.
  cloud::AuthSettings Settings() {
    cloud::AuthSettings s;
    s.cloud_dir = cloud_.str();
    s.device_dir = device_.str();
    s.config = config_;
    s.now_ms = [this] { return clock_.ms.load(); };
    s.password_ops_limit = 1;
    s.password_mem_limit = 8192;
    return s;
  }

  // A failed open is reported without stopping the test, and null comes back.
  std::unique_ptr<cloud::Auth> Open() {
    auto opened = cloud::Auth::Open(Settings());
    EXPECT_TRUE(opened.ok()) << opened.error().FullText();
    return opened.ok() ? std::move(opened.value()) : nullptr;
  }

  // The app quits and starts again on the same folders.
  void Restart() {
    // The old service is gone before the new one opens the same files, and clearing the queue
    // drops whatever it had posted, as a real quit would.
    auth_.reset();
    engine::MainThread::Clear();
    auth_ = Open();
  }

  // The account stays signed in. Because of the drain, a listener added after this call does not
  // count the sign-up's own event. A failed sign-up returns an empty User.
  cloud::User SignUp(const std::string& email, const std::string& password = "secret1") {
    auto task = auth_->CreateUserWithEmailAndPassword(email, password);
    EXPECT_EQ(ErrorKind(task), "<ok>") << task.Exception().FullText();
    engine::MainThread::Drain();  // the sign-in event posted just before completion
    return task.IsCompletedSuccessfully() ? task.Result() : cloud::User{};
  }

  std::string AppleToken(const std::string& subject, const std::string& raw_nonce,
                         const std::string& email = "player@privaterelay.example.com") {
    cloud::AppleTokenClaims claims;
    claims.subject = subject;
    claims.email = email;
    claims.audience = config_.apple_audience;
    claims.raw_nonce = raw_nonce;
    // Token times are in seconds, the clock in milliseconds: 1'798'761'600'000 becomes
    // 1'798'761'600, with expiry 600 seconds later.
    claims.issued_at = clock_.ms / 1000;
    claims.expires_at = clock_.ms / 1000 + 600;
    return Signer().Sign(claims);
  }

  // Declared before auth_, so folders, clock and config are destroyed after the service that uses
  // them.
  testing_support::TempDir cloud_{"cloud"};
  testing_support::TempDir device_{"device"};
  ManualClock clock_;
  cloud::CloudConfig config_;
  std::unique_ptr<cloud::Auth> auth_;

 private:
  std::unique_ptr<engine::Startup> startup_;
};

}  // namespace cloud_test
