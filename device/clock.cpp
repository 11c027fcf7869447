/*
 * Computes fixed-step time as a stored start plus the engine time elapsed since an anchor; the two
 * are always set together, and resetting makes the next fixed-step reading take new ones.
 */
#include "device/clock.h"

#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace device {
namespace {

bool g_fixed = true;
bool g_started = false;
Clock::TimePoint g_start;
double g_engine_time_at_start = 0;

void EnsureStart() {
  if (!g_started) {
    g_started = true;
    g_start = std::chrono::system_clock::now();
    g_engine_time_at_start = engine::Time::unscaledTime();
    engine::ProcessState::Register("device::Clock", [] { Clock::Reset(); });
  }
}

}  // namespace

Clock::TimePoint Clock::Now() {
  if (!g_fixed) return std::chrono::system_clock::now();
  EnsureStart();
  // With a start of 12:00:00 taken at engine time 3.0, a call at 8.0 gives 12:00:05.
  double elapsed = engine::Time::unscaledTime() - g_engine_time_at_start;
  return g_start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(elapsed));
}

double Clock::NowSeconds() {
  return std::chrono::duration<double>(Now().time_since_epoch()).count();
}

int64_t Clock::NowUnixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

void Clock::UseFixedSteps(TimePoint start) {
  // This marks the clock as started first; otherwise the next Now() would replace the given start
  // with the system time.
  EnsureStart();
  g_fixed = true;
  g_start = start;
  g_engine_time_at_start = engine::Time::unscaledTime();
}

void Clock::UseRealTime() { g_fixed = false; }
bool Clock::IsFixedSteps() { return g_fixed; }
void Clock::Set(TimePoint t) { UseFixedSteps(t); }

void Clock::Reset() {
  g_fixed = true;
  g_started = false;
}

}  // namespace device
