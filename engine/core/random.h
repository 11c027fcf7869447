// Seedable pseudo-random numbers for game code. The generator is our own
// (xoshiro256** seeded through splitmix64), so a seed gives the same sequence
// on every machine and standard library. Default() is the process-wide
// instance game code draws from; it starts from a fixed seed, so runs repeat
// unless the program calls InitState. Use it on the main thread only.
#pragma once

#include <cstdint>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 0x7261696c68756e74ull;

  explicit Random(uint64_t seed = kDefaultSeed) { SetSeed(seed); }
  void SetSeed(uint64_t seed);

  // An integer in [lo, hi); lo when hi <= lo. Every value equally likely.
  int Range(int lo, int hi);
  // A float between lo and hi, both ends included (either order).
  float Range(float lo, float hi);
  // A float in [0, 1], both ends included.
  float value();
  // A point inside or on the circle of radius 1.
  Vector2 insideUnitCircle();
  // A point inside or on the sphere of radius 1.
  Vector3 insideUnitSphere();
  // A direction of length 1, every direction equally likely.
  Vector3 onUnitSphere();

  uint64_t NextU64();
  uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }

  static Random& Default();
  // Reseeds the default instance.
  static void InitState(uint64_t seed) { Default().SetSeed(seed); }

 private:
  uint64_t s_[4];
};

}  // namespace engine
