#include "tests/support/game_fixture.h"

#include <cstdlib>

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
  engine::MainThread::SetMainThreadToCurrent();
  if (!std::getenv("TRAILHUNT_TEST_LOG")) engine::Debug::SetStderrEnabled(false);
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

}  // namespace testing_support
