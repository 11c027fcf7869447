// One step of a scenario while it plays: the player calls its tick before
// every frame until the step passes or fails. A step that is still running
// when its time-out passes fails with what it expected and what its `found`
// says is there instead.
#pragma once

#include <functional>
#include <string>

#include "app/step_values.h"
#include "engine/core/log.h"

namespace app {

struct StepOutcome {
  enum class State { Running, Passed, Failed, Restart };
  State state = State::Running;
  std::string expected;
  std::string found;

  static StepOutcome Running() { return {}; }
  static StepOutcome Passed() { return {State::Passed, {}, {}}; }
  static StepOutcome Restart() { return {State::Restart, {}, {}}; }
  static StepOutcome Failed(std::string expected, std::string found) {
    return {State::Failed, std::move(expected), std::move(found)};
  }
};

struct StepRun {
  std::function<StepOutcome()> tick;
  std::string expected;
  std::function<std::string()> found;
  double timeout = 10;  // seconds of game time
};

// What the steps reach beyond the engine and the device: the folders of the
// run, the log seen since the player started, the screen capture, and the
// values the scenario remembered.
struct PlayerContext {
  std::string cloud_dir;
  std::string device_dir;
  std::string screenshots_dir;
  const engine::LogCapture* log = nullptr;
  // Writes the screen to a PNG file; the empty text on success, else why
  // not. Empty when this build has no renderer.
  std::function<std::string(const std::string& file)> capture;
  StepValues values;
};

}  // namespace app
