// The device's wall clock. No game code reads the system clock directly.
// In fixed-step mode (tests, fast scenarios) it advances with the engine's
// unscaled time from a start time, so "in 5 seconds" means 5 s of game time;
// in real-time mode it is the system clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace device {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint Now();
  // Seconds since the Unix epoch, with the fraction.
  static double NowSeconds();
  static int64_t NowUnixMillis();

  // Fixed-step mode from a start time (the default, from the real time at
  // the first call).
  static void UseFixedSteps(TimePoint start);
  static void UseRealTime();
  static bool IsFixedSteps();
  // Tests: make Now() read t at the current engine time.
  static void Set(TimePoint t);
  static void Reset();
};

}  // namespace device
