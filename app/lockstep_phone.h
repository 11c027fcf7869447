// One player's phone in a scenario with several: the program serves its
// conductor over the line, one message at a time, and does nothing on its
// own, so that every phone runs the same frames in the same order:
//   {"do": "begin", "step": I, "values": {...}}  the step at index I is
//       this player's; its values are those remembered so far   -> {"ok": true}
//   {"do": "tick"}   checks the step once -> {"state": "running" | "passed" |
//       "failed" | "restart", "message": ..., "values": {...}}
//   {"do": "frame"}  runs one frame                           -> {"ok": true}
//   {"do": "quit"}   ends the run (no answer)
// A phone answers {"ready": true, "cloud": its cloud folder} once its host
// is open (again, after a restart), and {"failed": why} when it cannot open.
#pragma once

#include "app/host.h"
#include "app/lockstep_channel.h"
#include "app/scenario_player.h"

namespace app {

class LockstepPhone {
 public:
  enum class End { Quit, Restart, Lost };
  // Until the conductor says quit (Quit), this player's step restarts the
  // app (Restart: the program starts itself anew, on the same line), or the
  // line breaks (Lost).
  static End Serve(ScenarioPlayer& player, Host& host, LockstepChannel& line);
};

}  // namespace app
