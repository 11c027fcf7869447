/*
 * Checks the random generator's sequences and the bounds of its outputs, with fixed seeds so that
 * each run sees the same numbers. Local generators carry their own state, while the last test uses
 * the shared default one.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/process_state.h"

namespace {

using engine::Random;

TEST(Random, SameSeedSameSequenceAnywhere) {
  Random a(42), b(42), c(43);
  std::vector<uint64_t> first;
  for (int i = 0; i < 4; ++i) first.push_back(a.NextU64());
  for (uint64_t v : first) EXPECT_EQ(b.NextU64(), v);
  EXPECT_NE(c.NextU64(), first[0]);
  // Pinned values: the sequence must not change between machines or releases.
  Random pinned(1);
  EXPECT_EQ(pinned.NextU64(), 0xb3f2af6d0fc710c5ull);
  EXPECT_EQ(pinned.Range(0, 1000), 520);
}

TEST(Random, IntegerRangeExcludesTheTopAndCoversTheRest) {
  Random r(7);
  std::map<int, int> seen;
  for (int i = 0; i < 6000; ++i) {
    int v = r.Range(-2, 4);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 4);
    seen[v]++;
  }
  // The top is left out, so -2 to 3 makes six values.
  EXPECT_EQ(seen.size(), 6u);
  for (auto& [v, n] : seen) EXPECT_GT(n, 800) << v;  // about 1000 each
  EXPECT_EQ(r.Range(5, 5), 5);
  // An empty or reversed integer range gives back its first argument.
  EXPECT_EQ(r.Range(5, 1), 5);
  // The span is 2^32 - 1, which does not fit in an int, so the width must not be computed as one.
  int wide = r.Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random r(9);
  // Start at the opposite ends, so that draws pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float w = r.Range(0.1f, 0.3f);
    ASSERT_GE(w, 0.1f);
    ASSERT_LE(w, 0.3f);
    // Reversed float bounds still give values between the two, unlike reversed integer bounds.
    float z = r.Range(5.0f, -5.0f);
    ASSERT_GE(z, -5.0f);
    ASSERT_LE(z, 5.0f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, CircleAndSphere) {
  Random r(11);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-5f);
  }
}

TEST(Random, DefaultIsSeedableAndResetBetweenTests) {
  Random::InitState(5);
  int a = Random::Default().Range(0, 1 << 30);
  Random::InitState(5);
  EXPECT_EQ(Random::Default().Range(0, 1 << 30), a);
  // Undoes the seeding above, so that it cannot leak into later users of the default generator.
  engine::ProcessState::ResetAll();
  EXPECT_EQ(Random::Default().NextU64(), Random(Random::kDefaultSeed).NextU64());
}

}  // namespace
