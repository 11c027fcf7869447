// Calls made once a span of unscaled game time has passed, whoever asked for
// them: a wait that goes on while the object that started it is inactive
// and across scene changes (what Task.Delay is to a game), such as a poll
// for the signed-in player or a verification code's time-out. The engine's
// AfterTime frame phase runs those due, at the start of a frame, in the
// order they were asked for; one asked for while they run waits for the next
// frame. Main thread only; cleared between tests.
#pragma once

#include <functional>

namespace engine {

class Timers {
 public:
  // Calls `call` at the start of the first frame whose unscaled time is
  // `seconds` (or more) later than now. An exception it throws is logged.
  static void After(double seconds, std::function<void()> call);
  // The frame phase: runs the calls that are due.
  static void RunDue();
};

}  // namespace engine
