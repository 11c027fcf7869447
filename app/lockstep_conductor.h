// Plays a scenario of several players: one program per player's phone, a
// child process of this one with its own device folder, all of them on one
// cloud folder, driven in lockstep over a line each (see LockstepPhone).
//
// The steps play one at a time, in the scenario's order. For each, the
// conductor begins it on its player's phone, then, until it is over, asks
// that phone to check it and has every phone run one frame, all phones
// running that frame at once and the next check waiting for all of them.
// So every phone has run the same number of frames when a step begins, a
// step of player A that writes the cloud is over before player B's next
// step begins, and B's game keeps running while A acts. The values one
// phone remembers go with the steps of every phone.
//
// The cloud reaches another process's writes by polling its file every
// 100 ms of real time, so a step that waits for them needs that much wall
// time: each phone's time-outs keep their wall-time floor (ScenarioPlayer).
//
// The first phone opens the cloud folder before the next one starts, so a
// fresh folder is set up once. The phones print to this program's output,
// each line with its player's prefix ("[a] ..."). A phone that ends or
// stops answering fails the run; every phone is stopped at the end.
#pragma once

#include "app/play_command.h"
#include "app/scenario.h"

namespace app {

class LockstepConductor {
 public:
  // The exit code: 0 passed, 1 a step failed or a phone was lost, 2 a
  // phone could not start.
  static int Run(const PlayArguments& arguments, const Scenario& scenario);
};

}  // namespace app
