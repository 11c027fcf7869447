// Game time. Engine::Step advances it once per frame: scaled time follows
// timeScale, unscaled time does not. Read it anywhere on the main thread.
#pragma once

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are taken as 0
  static long frameCount();

  // Called by the engine: advances by dt seconds of unscaled time.
  static void Advance(float unscaled_dt);
  static void Reset();
};

}  // namespace engine
