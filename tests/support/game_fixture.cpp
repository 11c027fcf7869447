/*
 * Opens an engine before each test, steps it by a fixed time and closes it afterwards. SetUp and
 * Restart both build the start-up through the virtual MakeStartup, so a derived fixture's layers
 * come back after a restart too. RunUntil gives up after a count of frames, WaitFor after wall
 * time.
 */
#include "tests/support/game_fixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace testing_support {

void ResetProcessState() {
  engine::ProcessState::ResetAll();
  engine::MainThread::Clear();
  engine::Time::Reset();
}

void GameFixture::SetUp() {
  ResetProcessState();
  if (!std::getenv("TRAILHUNT_TEST_LOG")) engine::Debug::SetStderrEnabled(false);
  startup_ = MakeStartup();
  const engine::Status opened = startup_->Open();
  ASSERT_TRUE(opened.ok()) << opened.error().FullText();
}

std::unique_ptr<engine::Startup> GameFixture::MakeStartup() {
  return std::make_unique<engine::Startup>();
}

void GameFixture::Restart() {
  // Closed before the reset, so that closing still finds the class-level state it ran with.
  startup_.reset();
  ResetProcessState();
  startup_ = MakeStartup();
  const engine::Status opened = startup_->Open();
  ASSERT_TRUE(opened.ok()) << opened.error().FullText();
}

void GameFixture::TearDown() {
  startup_.reset();
  ResetProcessState();
}

void GameFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine().Step(kDt);
}

bool GameFixture::RunUntil(const std::function<bool()>& pred, int max_frames,
                           const std::string& what) {
  if (engine().RunUntil(pred, max_frames, kDt) >= 0) return true;
  ADD_FAILURE() << what << " did not hold within " << max_frames << " frames";
  return false;
}

bool GameFixture::WaitFor(const std::function<bool()>& pred, const std::string& what,
                          int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (pred()) return true;
    // Checked after pred, so the condition is tried at least once even with a timeout of 0.
    if (std::chrono::steady_clock::now() > deadline) break;
    Step();
    // With no main-thread work queued there are only the workers to wait for, so give up the
    // processor briefly.
    if (engine::MainThread::Pending() == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ADD_FAILURE() << what << " did not hold within " << timeout_ms << " ms";
  return false;
}

}  // namespace testing_support
