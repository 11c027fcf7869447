#include "app/scenario_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/step_kinds.h"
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
  return "step " + std::to_string(step.number) + " (" + step.kind + "): expected " + expected +
         ", found " + found;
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
}

PlayResult ScenarioPlayer::Play(int first_step) {
  for (size_t i = std::max(first_step, 0); i < scenario_.steps.size(); ++i) {
    PlayResult result = RunStep(scenario_.steps[i]);
    if (result.outcome == PlayResult::Outcome::Restart) result.next_step = static_cast<int>(i) + 1;
    if (result.outcome != PlayResult::Outcome::Passed) return result;
  }
  return {};
}

PlayResult ScenarioPlayer::RunStep(const ScenarioStep& step) {
  PlayResult result;
  StepKinds::Maker make = StepKinds::Find(step.kind);
  if (!make) {
    result.outcome = PlayResult::Outcome::Failed;
    result.message = Failure(step, "a known step kind", "\"" + step.kind + "\"");
    return result;
  }
  StepRun run;
  try {
    run = make(step, context_);
  } catch (const std::exception& e) {
    run = StepKinds::Fail("the step to begin", std::string("an error: ") + e.what());
  }
  double timeout = step.timeout > 0 ? step.timeout : run.timeout;
  double game_start = engine::Time::unscaledTime();
  auto wall_start = std::chrono::steady_clock::now();
  double wall_floor = std::min(timeout, options_.min_wall_seconds);
  for (;;) {
    StepOutcome outcome;
    try {
      outcome = run.tick();
    } catch (const std::exception& e) {
      outcome = StepOutcome::Failed(run.expected.empty() ? "the step to go on" : run.expected,
                                    std::string("an error: ") + e.what());
    }
    switch (outcome.state) {
      case StepOutcome::State::Passed:
        if (options_.out)
          *options_.out << "step " << step.number << " (" << step.kind << ") passed at "
                        << Seconds(engine::Time::unscaledTime()) << std::endl;
        return result;
      case StepOutcome::State::Restart:
        result.outcome = PlayResult::Outcome::Restart;
        return result;
      case StepOutcome::State::Failed:
        result.outcome = PlayResult::Outcome::Failed;
        result.message = Failure(step, outcome.expected, outcome.found);
        return result;
      case StepOutcome::State::Running:
        break;
    }
    double game_elapsed = engine::Time::unscaledTime() - game_start;
    double wall_elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    if (game_elapsed + 1e-6 >= timeout && wall_elapsed >= wall_floor) {
      result.outcome = PlayResult::Outcome::Failed;
      result.message = Failure(step, run.expected + " within " + Seconds(timeout),
                               run.found ? run.found() : "it still running");
      return result;
    }
    options_.frame();
  }
}

}  // namespace app
