// GameFixture: a running engine on fixed steps with a temporary device
// folder and cloud folder, a log capture, and class-level state reset
// before and after each test. The engine opens through engine::Startup, as
// the program's does; a fixture that needs layers above the engine opens
// them through the same start-up (MakeStartup): LayeredFixture for the
// game's layers, or the one layer a test of that layer adds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/startup.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;

  void SetUp() override;
  void TearDown() override;

  // The start-up SetUp opens: the engine alone.
  virtual std::unique_ptr<engine::Startup> MakeStartup();

  // The next run of the program on the same folders: closes the start-up,
  // resets class-level state as a new process would have it, and opens the
  // start-up again. Objects of the closed run are gone.
  void Restart();

  void Step(int frames = 1);
  // Steps until pred holds (checked before each frame). Fails the test with
  // `what` and the frame budget when it never does.
  bool RunUntil(const std::function<bool()>& pred, int max_frames,
                const std::string& what = "the condition");

  // For flows that wait on real worker threads (the cloud's, the web's):
  // steps frames until pred holds, letting the workers run between frames.
  // Fails the test when wall time runs out. Game timing is never tested
  // with this; use RunUntil.
  bool WaitFor(const std::function<bool()>& pred, const std::string& what = "the condition",
               int timeout_ms = 20000);

  engine::Engine& engine() { return startup_->engine(); }

  TempDir device_dir_{"trailhunt-device"};
  TempDir cloud_dir_{"trailhunt-cloud"};
  engine::LogCapture log_;

 private:
  std::unique_ptr<engine::Startup> startup_;
};

// Resets class-level state, the main-thread queue and engine time: what
// every fixture does between tests.
void ResetProcessState();

}  // namespace testing_support
