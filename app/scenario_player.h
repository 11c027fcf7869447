// Plays a scenario's steps on the current engine, one after the other: each
// step begins, then runs frame by frame until it passes or fails. A step
// still running after its time-out (game seconds) fails. When frames run
// far faster than real time, a time-out also waits for a little wall time,
// so the cloud's worker threads always get the chance to answer.
//
// The player does not own the frame loop: it calls the given frame
// function, so the program runs fixed or real-time frames and tests run
// their fixture's. A `restart` step ends play with the step to continue at;
// the program then starts itself anew.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/scenario.h"
#include "app/step_run.h"
#include "engine/core/log.h"

namespace app {

struct PlayerOptions {
  std::string cloud_dir;
  std::string device_dir;
  std::string screenshots_dir;
  std::function<void()> frame;
  // Writes the screen to a PNG file: the empty text, or why it could not.
  std::function<std::string(const std::string& file)> capture;
  std::ostream* out = nullptr;  // a line per passed step; null: quiet
  double min_wall_seconds = 2;
  // The log watched for wait_for and expect_log; null: the player watches
  // from its construction on.
  const engine::LogCapture* log = nullptr;
};

struct PlayResult {
  enum class Outcome { Passed, Failed, Restart };
  Outcome outcome = Outcome::Passed;
  int next_step = 0;    // Restart: the index of the step to continue at
  std::string message;  // Failed: "step N (kind): expected ..., found ..."
};

class ScenarioPlayer {
 public:
  ScenarioPlayer(Scenario scenario, PlayerOptions options);
  ScenarioPlayer(const ScenarioPlayer&) = delete;
  ScenarioPlayer& operator=(const ScenarioPlayer&) = delete;

  // From the step at index first_step (0 for the first).
  PlayResult Play(int first_step = 0);

  const Scenario& scenario() const { return scenario_; }
  const engine::LogCapture& Log() const { return *context_.log; }

 private:
  PlayResult RunStep(const ScenarioStep& step);

  Scenario scenario_;
  PlayerOptions options_;
  std::unique_ptr<engine::LogCapture> log_;
  PlayerContext context_;
};

}  // namespace app
