// `trailhunt play [SCENARIO]`: loads the scenario (the bundled demo when
// none is named), opens the host and plays. A `restart` step closes the
// host as a normal quit does and runs the program anew in this process
// (exec), with the same folders, the device clock where it was, the values
// remembered so far and the step to continue at, so that all class-level
// state is fresh.
//
// A scenario with "players" is played by a LockstepConductor: this program
// then starts one program per player's phone (`--player`), each serving
// its steps and frames over the lines it is given (`--lockstep`).
//
// Exit codes: 0 passed, 1 failed (the step, what it expected and what it
// found), 2 bad arguments or an unreadable scenario; nothing is made on
// disk before the arguments and the scenario are found sound.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/host.h"

namespace app {

struct PlayArguments {
  std::string scenario;  // empty: the demo
  HostOptions host;
  int continue_at = 0;  // the index of the first step to play
  // The phone of one player of a scenario with several, and the lines to
  // its conductor (read, write); empty and -1 otherwise.
  std::string player;
  int lockstep_in = -1;
  int lockstep_out = -1;
  // Values remembered before a restart.
  std::map<std::string, std::string> values;
};

class PlayCommand {
 public:
  static int Run(PlayArguments arguments);
  static std::string DemoScenario();
  // The command line of `trailhunt play` with these arguments.
  static std::vector<std::string> CommandLine(const PlayArguments& arguments);
};

}  // namespace app
