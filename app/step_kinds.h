// The makers of every step kind. A maker does what the step does at once
// (or arranges it) and returns the run that finishes it frame by frame; a
// step that cannot even begin returns a run that fails on its first tick.
#pragma once

#include <string>

#include "app/scenario.h"
#include "app/step_run.h"

namespace app {

class StepKinds {
 public:
  using Maker = StepRun (*)(const ScenarioStep&, PlayerContext&);
  // nullptr for a kind that does not exist (the scenario loader refuses those).
  static Maker Find(const std::string& kind);

  // Time, log and notifications.
  static StepRun Wait(const ScenarioStep&, PlayerContext&);
  static StepRun WaitFor(const ScenarioStep&, PlayerContext&);
  static StepRun ExpectLog(const ScenarioStep&, PlayerContext&);
  static StepRun ExpectNotification(const ScenarioStep&, PlayerContext&);
  static StepRun ExpectShare(const ScenarioStep&, PlayerContext&);
  // The phone.
  static StepRun WalkTo(const ScenarioStep&, PlayerContext&);
  static StepRun SetLocation(const ScenarioStep&, PlayerContext&);
  static StepRun AnswerPermission(const ScenarioStep&, PlayerContext&);
  static StepRun AppleSignIn(const ScenarioStep&, PlayerContext&);
  static StepRun Look(const ScenarioStep&, PlayerContext&);
  static StepRun LookAt(const ScenarioStep&, PlayerContext&);
  // The map.
  static StepRun ExpectOnMap(const ScenarioStep&, PlayerContext&);
  // The cloud's outbox.
  static StepRun FollowMailLink(const ScenarioStep&, PlayerContext&);
  static StepRun ReadSmsCode(const ScenarioStep&, PlayerContext&);
  // The screen and fingers.
  static StepRun Tap(const ScenarioStep&, PlayerContext&);
  static StepRun Type(const ScenarioStep&, PlayerContext&);
  static StepRun Hold(const ScenarioStep&, PlayerContext&);
  static StepRun Drag(const ScenarioStep&, PlayerContext&);
  static StepRun Pinch(const ScenarioStep&, PlayerContext&);
  static StepRun ExpectText(const ScenarioStep&, PlayerContext&);
  static StepRun WaitForText(const std::string& path, const std::string& text, const ScenarioStep&);
  static StepRun Screenshot(const ScenarioStep&, PlayerContext&);
  // The cloud, as the signed-in player.
  static StepRun CloudMerge(const ScenarioStep&, PlayerContext&);
  // The program.
  static StepRun Set(const ScenarioStep&, PlayerContext&);
  static StepRun Restart(const ScenarioStep&, PlayerContext&);
  static StepRun Remember(const ScenarioStep&, PlayerContext&);

  // A run that fails at once.
  static StepRun Fail(std::string expected, std::string found);
  // A run that passes at once.
  static StepRun Done();
};

}  // namespace app
