// `trailhunt play [SCENARIO]`: loads the scenario (the bundled demo when
// none is named), opens the host and plays. A `restart` step closes the
// host as a normal quit does and runs the program anew in this process
// (exec), with the same folders, the device clock where it was, and the
// step to continue at, so that all class-level state is fresh.
// Exit codes: 0 passed, 1 failed (the step, what it expected and what it
// found), 2 bad arguments or an unreadable scenario.
#pragma once

#include <string>

#include "app/host.h"

namespace app {

struct PlayArguments {
  std::string scenario;  // empty: the demo
  HostOptions host;
  int continue_at = 0;  // the index of the first step to play
};

class PlayCommand {
 public:
  static int Run(PlayArguments arguments);
  static std::string DemoScenario();
};

}  // namespace app
