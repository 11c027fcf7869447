// Steps that wait on game time, the scene, objects, the log and the tray.
#include <memory>

#include "app/excerpt.h"
#include "app/step_kinds.h"
#include "device/device.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace app {
namespace {

// Builds scenario steps that either poll a condition until it holds or check it once. The polling
// ones return a StepRun whose tick reports Running or Passed but no failure, so they also set a
// timeout to bound the wait. The one-shot ones answer with Done or Fail straight away. Both kinds
// describe what was wanted and what was found, with helpers reading the last log line and the
// notification tray for the second part.
std::string LastLogLine(const PlayerContext& ctx) {
  auto texts = ctx.log ? ctx.log->Texts() : std::vector<std::string>{};
  return texts.empty() ? "no log line yet" : "the last log line " + Excerpt::Quoted(texts.back());
}

std::string TrayTitles() {
  const auto& tray = device::Device::Instance().Notifications().Tray();
  if (tray.empty()) return "no notification";
  std::string out;
  for (const auto& d : tray)
    out += (out.empty() ? "" : ", ") + Excerpt::Quoted(d.notification.title);
  return "notifications " + out;
}

// A null text lets the title decide alone, while a pointer to an empty string still demands an
// empty text. Both comparisons are exact, and one matching notification is enough when several
// share a title.
bool TrayHas(const std::string& title, const std::string* text) {
  for (const auto& d : device::Device::Instance().Notifications().Tray())
    if (d.notification.title == title && (!text || d.notification.text == *text)) return true;
  return false;
}

}  // namespace

StepRun StepKinds::Wait(const ScenarioStep& step, PlayerContext&) {
  double seconds = step.args["seconds"].get<double>();
  // Unscaled, so that a paused game does not hold the scenario forever.
  double until = engine::Time::unscaledTime() + seconds;
  StepRun run;
  run.expected = std::to_string(seconds) + " s to pass";
  // One second more than the wait itself, so the limit falls after the moment the tick can pass: a
  // wait of 2 s has a timeout of 3.
  run.timeout = seconds + 1;
  // The deadline is captured by value because the closure outlives this call. The 1e-6 absorbs
  // floating-point rounding: with a deadline of 12.5, a clock at 12.4999995 already passes.
  run.tick = [until] {
    return engine::Time::unscaledTime() + 1e-6 >= until ? StepOutcome::Passed()
                                                        : StepOutcome::Running();
  };
  run.found = [] { return "game time " + std::to_string(engine::Time::unscaledTime()); };
  return run;
}

StepRun StepKinds::WaitFor(const ScenarioStep& step, PlayerContext& ctx) {
  const auto& a = step.args;
  StepRun run;
  std::function<bool()> holds;
  // The order of the tests settles steps with several keys: "active" wins over "inactive", and
  // either wins over "scene".
  if (a.contains("active") || a.contains("inactive")) {
    bool want = a.contains("active");
    std::string path = a[want ? "active" : "inactive"].get<std::string>();
    // Only whether Find returns an object counts, so "inactive" also holds for a path where
    // nothing exists.
    holds = [path, want] { return (engine::GameObject::Find(path) != nullptr) == want; };
    run.expected = Excerpt::Quoted(path) + (want ? " active" : " not active");
    run.found = [path, want] {
      return Excerpt::Quoted(path) + (want ? " not active (or missing)" : " still active");
    };
  } else if (a.contains("scene")) {
    std::string name = a["scene"].get<std::string>();
    holds = [name] { return engine::SceneManager::GetActiveScene().name() == name; };
    run.expected = "the scene " + Excerpt::Quoted(name) + " active";
    run.found = [] {
      return "the scene " + Excerpt::Quoted(engine::SceneManager::GetActiveScene().name());
    };
  } else if (a.contains("log") || a.contains("log_contains")) {
    bool exact = a.contains("log");
    std::string text = a[exact ? "log" : "log_contains"].get<std::string>();
    const engine::LogCapture* log = ctx.log;
    // With no log the condition stays false, and the step keeps running instead of passing.
    holds = [log, text, exact] {
      return log && (exact ? log->Contains(text) : log->ContainsSubstring(text));
    };
    run.expected = (exact ? "the log line " : "a log line containing ") + Excerpt::Quoted(text);
    // Reads the log when called, not now, through a reference, so ctx has to outlive the returned
    // run.
    run.found = [&ctx] { return LastLogLine(ctx); };
  } else if (a.contains("notification")) {
    std::string title = a["notification"].get<std::string>();
    holds = [title] { return TrayHas(title, nullptr); };
    run.expected = "a notification " + Excerpt::Quoted(title);
    run.found = [] { return TrayTitles(); };
  } else {
    std::string path = a["text"].get<std::string>();
    std::string want = a["equals"].get<std::string>();
    // Returns early, so the timeout and tick set below do not apply to this form.
    return WaitForText(path, want, step);
  }
  // Zero or a negative value counts as unset and becomes 10; a timeout of 3 stays 3.
  run.timeout = step.timeout > 0 ? step.timeout : 10;
  run.tick = [holds] { return holds() ? StepOutcome::Passed() : StepOutcome::Running(); };
  return run;
}

StepRun StepKinds::ExpectLog(const ScenarioStep& step, PlayerContext& ctx) {
  std::string text = step.args["text"].get<std::string>();
  bool contains = step.args.value("contains", false);
  // Looks once at the lines captured so far, without waiting; a null log counts as not seen.
  bool seen = ctx.log && (contains ? ctx.log->ContainsSubstring(text) : ctx.log->Contains(text));
  if (seen) return Done();
  return Fail((contains ? "a log line containing " : "the log line ") + Excerpt::Quoted(text),
              LastLogLine(ctx));
}

StepRun StepKinds::ExpectNotification(const ScenarioStep& step, PlayerContext&) {
  std::string title = step.args["title"].get<std::string>();
  std::string text = step.args.value("text", std::string());
  // The key's presence decides, not its value: "text": "" requires an empty text, while leaving
  // the key out accepts any.
  bool with_text = step.args.contains("text");
  if (TrayHas(title, with_text ? &text : nullptr)) return Done();
  return Fail("a notification " + Excerpt::Quoted(title) +
                  (with_text ? " with " + Excerpt::Quoted(text) : ""),
              TrayTitles());
}

}  // namespace app
