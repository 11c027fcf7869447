#include "tests/support/game_fixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/main_thread.h"
#include "engine/engine_systems.h"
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
  engine::MainThread::SetMainThreadToCurrent();
  if (!std::getenv("TRAILHUNT_TEST_LOG")) engine::Debug::SetStderrEnabled(false);
  engine::EngineSystems::Install();
  engine_ = std::make_unique<engine::Engine>();
}

void GameFixture::TearDown() {
  engine_.reset();
  ResetProcessState();
}

void GameFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(kDt);
}

bool GameFixture::RunUntil(const std::function<bool()>& pred, int max_frames, const std::string& what) {
  if (engine_->RunUntil(pred, max_frames, kDt) >= 0) return true;
  ADD_FAILURE() << what << " did not hold within " << max_frames << " frames";
  return false;
}

bool GameFixture::WaitFor(const std::function<bool()>& pred, const std::string& what, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (pred()) return true;
    if (std::chrono::steady_clock::now() > deadline) break;
    Step();
    if (engine::MainThread::Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ADD_FAILURE() << what << " did not hold within " << timeout_ms << " ms";
  return false;
}

}  // namespace testing_support
