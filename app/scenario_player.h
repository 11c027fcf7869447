// Plays a scenario's steps on the current engine, one after the other: each
// step begins, then runs frame by frame until it passes or fails. A step
// still running after its time-out (game seconds) fails. When frames run
// far faster than real time, a time-out also waits for a little wall time,
// so the cloud's worker threads always get the chance to answer.
//
// A step begins with its ${name} values filled in from what the scenario
// remembered so far (see StepValues) and is checked again as the loader
// checks steps, since a filled-in value may make it unsound.
//
// The player does not own the frame loop: it calls the given frame
// function, so the program runs fixed or real-time frames and tests run
// their fixture's. Play() runs every step; Begin() and Tick() take one
// step a check at a time, for a conductor that runs the frames of several
// phones in lockstep. A `restart` step ends play with the step to continue
// at; the program then starts itself anew.
#pragma once

#include <chrono>
#include <functional>
#include <map>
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
  std::string out_prefix;       // put before each of those lines
  double min_wall_seconds = 2;
  // The log watched for wait_for and expect_log; null: the player watches
  // from its construction on.
  const engine::LogCapture* log = nullptr;
  // Values remembered before (by an earlier process of the same run).
  std::map<std::string, std::string> values;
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

  // Begins the step at index; Tick() then checks it once: running (call
  // again after a frame), or its outcome. Tick() with no step begun passes.
  void Begin(int index);
  enum class Progress { Running, Passed, Failed, Restart };
  Progress Tick(std::string* failure);

  const Scenario& scenario() const { return scenario_; }
  const engine::LogCapture& Log() const { return *context_.log; }
  StepValues& Values() { return context_.values; }

 private:
  Scenario scenario_;
  PlayerOptions options_;
  std::unique_ptr<engine::LogCapture> log_;
  PlayerContext context_;

  // The step begun and not yet over.
  const ScenarioStep* step_ = nullptr;
  StepRun run_;
  double timeout_ = 0;
  double game_start_ = 0;
  double wall_floor_ = 0;
  std::chrono::steady_clock::time_point wall_start_;
};

}  // namespace app
