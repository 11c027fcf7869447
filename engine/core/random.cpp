/*
 * Produces pseudo-random numbers with xoshiro256**, seeded through SplitMix64, and shapes them
 * into ranges and points. Equal seeds and equal calls give equal sequences.
 */
#include "engine/core/random.h"

#include <algorithm>

#include "engine/core/process_state.h"

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
  // k must lie in 1 to 63, as a shift by 64 is undefined.
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::SetSeed(uint64_t seed) {
  // Each call advances seed, so the four words differ; even seed 0 avoids the all-zero state, from
  // which the generator could never leave.
  for (uint64_t& word : s_) word = SplitMix64(seed);
}

uint64_t Random::NextU64() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int lo, int hi) {
  // An empty or reversed range draws nothing, so the sequence does not advance.
  if (hi <= lo) return lo;
  // Lemire's multiply-and-reject: unbiased for any span up to 2^32 - 1.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // The high half is the offset from lo. Range(-2, 3) has span 5; a draw of 2^31 gives high half
  // 2, hence 0. hi itself never comes out.
  uint64_t product = uint64_t(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < span) {
    uint32_t threshold = static_cast<uint32_t>((uint64_t(1) << 32) % span);
    while (low < threshold) {
      product = uint64_t(NextU32()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(lo + static_cast<int64_t>(product >> 32));
}

float Random::value() {
  // 24 bits over 2^24 - 1, so both 0 and 1 can come out.
  return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float lo, float hi) {
  float v = lo + (hi - lo) * value();
  // Rounding may step a hair past an end.
  return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

Vector2 Random::insideUnitCircle() {
  // Points of the square outside the circle are redrawn, which keeps the spread even.
  for (;;) {
    Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float sq = p.sqrMagnitude();
    // Points near the centre are redrawn, since dividing by a tiny length is imprecise or
    // impossible.
    if (sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Random& Random::Default() {
  static Random instance;
  // Registers the reset once, on first use.
  static const bool registered = [] {
    ProcessState::Register("engine::Random", [] { instance.SetSeed(kDefaultSeed); });
    return true;
  }();
  (void)registered;
  return instance;
}

}  // namespace engine
