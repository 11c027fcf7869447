/*
 * File-level counters hold the clock; Advance moves them once per call and the getters just read
 * them.
 */
#include "engine/core/time.h"

namespace engine {
namespace {
float g_delta = 0;
float g_unscaled_delta = 0;
double g_time = 0;
double g_unscaled_time = 0;
float g_scale = 1;
long g_frames = 0;
}  // namespace

float Time::deltaTime() { return g_delta; }
float Time::unscaledDeltaTime() { return g_unscaled_delta; }
double Time::time() { return g_time; }
double Time::unscaledTime() { return g_unscaled_time; }
float Time::timeScale() { return g_scale; }
void Time::SetTimeScale(float scale) { g_scale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return g_frames; }

// With a scale of 0.5, a step of 0.02 adds 0.02 to unscaled time and 0.01 to scaled time. A new
// scale shows in deltaTime() only after the next call.
void Time::Advance(float unscaled_dt) {
  if (unscaled_dt < 0) unscaled_dt = 0;
  g_unscaled_delta = unscaled_dt;
  g_delta = unscaled_dt * g_scale;
  g_unscaled_time += unscaled_dt;
  g_time += g_delta;
  ++g_frames;
}

void Time::Reset() {
  g_delta = g_unscaled_delta = 0;
  g_time = g_unscaled_time = 0;
  g_scale = 1;
  g_frames = 0;
}

}  // namespace engine
