/*
 * Drives each step through two calls: one prepares the step's run and starts its clocks, the other
 * checks the run once and turns its outcome, an exception or a time-out into progress. The
 * blocking loop is built on that same pair, with one frame between checks, so a caller that steps
 * by hand gets the same results. A step that cannot start is not reported at once: it gets a run
 * made to fail, and the failure comes out of the next check with the usual message.
 */
#include "app/scenario_player.h"

#include <algorithm>
#include <cstdio>

#include "app/step_kinds.h"
#include "cloud/auth/auth.h"
#include "engine/core/time.h"

namespace app {
namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

std::string Failure(const ScenarioStep& step, const std::string& expected,
                    const std::string& found) {
  return step.Label() + ": expected " + expected + ", found " + found;
}

}  // namespace

ScenarioPlayer::ScenarioPlayer(Scenario scenario, PlayerOptions options)
    : scenario_(std::move(scenario)), options_(std::move(options)) {
  if (!options_.log) log_ = std::make_unique<engine::LogCapture>();
  context_.cloud_dir = options_.cloud_dir;
  context_.device_dir = options_.device_dir;
  context_.screenshots_dir = options_.screenshots_dir;
  context_.log = options_.log ? options_.log : log_.get();
  context_.capture = options_.capture;
  context_.values.Merge(options_.values);
  // Looks the auth instance up on each call instead of keeping a pointer to it; with no instance
  // the id is empty.
  context_.values.SetUserIdSource([] {
    cloud::Auth* auth = cloud::Auth::DefaultInstance();
    return auth ? auth->CurrentUserId() : std::string();
  });
}

// A negative first_step counts as 0, and one at or past the end passes without running a frame.
// That makes a restart as the last step work: of 5 steps, index 4 returns next_step 5, and playing
// from 5 passes.
PlayResult ScenarioPlayer::Play(int first_step) {
  for (size_t i = std::max(first_step, 0); i < scenario_.steps.size(); ++i) {
    Begin(static_cast<int>(i));
    PlayResult result;
    for (;;) {
      Progress progress = Tick(&result.message);
      if (progress == Progress::Running) {
        options_.frame();
        continue;
      }
      if (progress == Progress::Passed) break;
      result.outcome = progress == Progress::Restart ? PlayResult::Outcome::Restart
                                                     : PlayResult::Outcome::Failed;
      result.next_step = static_cast<int>(i) + 1;
      return result;
    }
  }
  return {};
}

void ScenarioPlayer::Begin(int index) {
  step_ = &scenario_.steps.at(static_cast<size_t>(index));
  // Filling works on a copy, so the scenario keeps its ${name} text and a step begun again is
  // filled with the values of that moment.
  ScenarioStep step = *step_;
  StepKinds::Maker make = StepKinds::Find(step.kind);
  auto filled = context_.values.Fill(step.args);
  if (filled.ok()) step.args = std::move(*filled);
  engine::Status sound = filled.ok() ? Scenario::CheckStep(step.args) : engine::Ok();
  if (!filled.ok()) {
    run_ = StepKinds::Fail("the step's ${...} values", filled.Message());
  } else if (!sound.ok()) {
    run_ = StepKinds::Fail("a sound step once its values are filled in", sound.Message());
  } else if (!make) {
    run_ = StepKinds::Fail("a known step kind", "\"" + step.kind + "\"");
  } else {
    try {
      run_ = make(step, context_);
    } catch (const std::exception& e) {
      run_ = StepKinds::Fail("the step to begin", std::string("an error: ") + e.what());
    }
  }
  timeout_ = step.timeout > 0 ? step.timeout : run_.timeout;
  game_start_ = engine::Time::unscaledTime();
  wall_start_ = std::chrono::steady_clock::now();
  // The wall-time floor never exceeds the time-out itself: with a minimum of 2 s, a 10 s time-out
  // gets a floor of 2 and a 0.5 s one a floor of 0.5.
  wall_floor_ = std::min(timeout_, options_.min_wall_seconds);
}

ScenarioPlayer::Progress ScenarioPlayer::Tick(std::string* failure) {
  if (!step_) return Progress::Passed;
  const ScenarioStep& step = *step_;
  StepOutcome outcome;
  try {
    // The run is checked before the clocks, so a step that passes on the very frame its time runs
    // out still passes.
    outcome = run_.tick();
  } catch (const std::exception& e) {
    outcome = StepOutcome::Failed(run_.expected.empty() ? "the step to go on" : run_.expected,
                                  std::string("an error: ") + e.what());
  }
  switch (outcome.state) {
    case StepOutcome::State::Passed:
      if (options_.out)
        *options_.out << options_.out_prefix << step.Label() << " passed at "
                      << Seconds(engine::Time::unscaledTime()) << std::endl;
      // Clearing step_ ends the step, and a further Tick() returns Passed whatever the outcome
      // was, so a caller must act on Failed or Restart when it is first returned.
      step_ = nullptr;
      return Progress::Passed;
    case StepOutcome::State::Restart:
      step_ = nullptr;
      return Progress::Restart;
    case StepOutcome::State::Failed:
      *failure = Failure(step, outcome.expected, outcome.found);
      step_ = nullptr;
      return Progress::Failed;
    case StepOutcome::State::Running:
      break;
  }
  double game_elapsed = engine::Time::unscaledTime() - game_start_;
  double wall_elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
  // Both clocks must run out: 10 game seconds played in 0.3 s of wall time keep running until the
  // floor is reached. The small tolerance keeps rounding in summed frame times from costing an
  // extra frame.
  if (game_elapsed + 1e-6 >= timeout_ && wall_elapsed >= wall_floor_) {
    *failure = Failure(step, run_.expected + " within " + Seconds(timeout_),
                       run_.found ? run_.found() : "it still running");
    step_ = nullptr;
    return Progress::Failed;
  }
  return Progress::Running;
}

}  // namespace app
