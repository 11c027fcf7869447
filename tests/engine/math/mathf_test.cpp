/*
 * Pins down the numeric behaviour of the scalar helpers and of the vector types, with the edge
 * cases spelled out. Scalar functions that return a float go through one table, where each row
 * holds a finished result beside the value wanted, and a single parameterised test compares the
 * two. Integer rounding, approximate equality and damping have tests of their own because they
 * need exact, boolean or step-by-step checks. The vector test relies on the vectors' own forgiving
 * equality, whose limits it also checks.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/vector3.h"

namespace {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

// One row of the table. The call under test runs while the table is being built, before any test
// body, so a crash in it would not be reported against its own row.
struct ScalarCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold just
  // letters, digits and underscores.
  const char* name;
  float actual;
  float expected;
};

class MathfTable : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(MathfTable, Value) {
  EXPECT_NEAR(GetParam().actual, GetParam().expected, 1e-4f);
}

// Some rows worked out: from -720 to 725 is 1445 degrees, which is four turns and 5. A half turn
// reads as +180 from either side, so the range is open at -180. PingPong(1.25, 1) is on its way
// down, 2 - 1.25 = 0.75. SmoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. InverseLerp
// with equal ends must give 0 instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(
    Mathf, MathfTable,
    ::testing::Values(
        ScalarCase{"delta_angle_wraps_forward", Mathf::DeltaAngle(350, 10), 20},
        ScalarCase{"delta_angle_wraps_back", Mathf::DeltaAngle(10, 350), -20},
        ScalarCase{"delta_angle_half_turn_is_positive", Mathf::DeltaAngle(0, 180), 180},
        ScalarCase{"delta_angle_minus_half_turn", Mathf::DeltaAngle(0, -180), 180},
        ScalarCase{"delta_angle_many_turns", Mathf::DeltaAngle(-720, 725), 5},
        ScalarCase{"delta_angle_same", Mathf::DeltaAngle(90, 450), 0},
        ScalarCase{"repeat_negative", Mathf::Repeat(-1, 3), 2},
        ScalarCase{"repeat_at_length", Mathf::Repeat(3, 3), 0},
        ScalarCase{"repeat_fraction", Mathf::Repeat(7.5f, 2), 1.5f},
        ScalarCase{"ping_pong_rise", Mathf::PingPong(0.5f, 1), 0.5f},
        ScalarCase{"ping_pong_top", Mathf::PingPong(1, 1), 1},
        ScalarCase{"ping_pong_fall", Mathf::PingPong(1.25f, 1), 0.75f},
        ScalarCase{"ping_pong_back_to_zero", Mathf::PingPong(2, 1), 0},
        ScalarCase{"ping_pong_negative", Mathf::PingPong(-0.25f, 1), 0.25f},
        ScalarCase{"inverse_lerp_equal_ends", Mathf::InverseLerp(2, 2, 5), 0},
        ScalarCase{"inverse_lerp_clamps", Mathf::InverseLerp(0, 10, 15), 1},
        ScalarCase{"inverse_lerp_reversed", Mathf::InverseLerp(10, 0, 2.5f), 0.75f},
        ScalarCase{"lerp_clamps", Mathf::Lerp(0, 10, -1), 0},
        ScalarCase{"lerp_unclamped", Mathf::LerpUnclamped(0, 10, 1.5f), 15},
        ScalarCase{"move_towards_no_overshoot", Mathf::MoveTowards(0, 1, 5), 1},
        ScalarCase{"move_towards_step", Mathf::MoveTowards(10, 0, 3), 7},
        ScalarCase{"move_towards_angle_wraps", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        ScalarCase{"smooth_step_mid", Mathf::SmoothStep(0, 1, 0.5f), 0.5f},
        ScalarCase{"smooth_step_quarter", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f},
        ScalarCase{"sign_zero_is_positive", Mathf::Sign(0), 1},
        ScalarCase{"sign_negative", Mathf::Sign(-0.1f), -1},
        ScalarCase{"clamp01", Mathf::Clamp01(1.5f), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mathf, RoundingToInts) {
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);  // halves to even
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  EXPECT_EQ(Mathf::RoundToInt(2.51f), 3);
  // Floor goes down and not towards zero; a plain cast to int would give 0 here.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(Mathf, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  // The tolerance grows with the size of the numbers: a gap of 0.5 passes at a million, while
  // 0.001 fails at 1. Near zero it shrinks, so 1e-6 does not count as 0 in the last check.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

TEST(Mathf, SmoothDampArrivesWithoutOvershoot) {
  // The velocity lives outside the loop so that it can carry over from one call to the next. The
  // 200 steps of 1/60 s make about 3.3 s, or eleven smoothing times of 0.3 s.
  float v = 0, x = 0;
  for (int i = 0; i < 200; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60);
    ASSERT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10, 1e-3f);
}

TEST(Vector3, ArithmeticAndHelpers) {
  // Fixes the axis convention: x across y gives +z, which is forward. The signed angles and
  // rotations depend on it.
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32);
  // A zero vector has no direction, so it stays zero instead of turning into NaN through a
  // division by its length.
  EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
  EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
  EXPECT_FLOAT_EQ(Vector3(0, 3, 4).magnitude(), 5);
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 10), 4), Vector3(0, 0, 4));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 1), 4), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3::one, 2), Vector3::one);
  EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2), Vector3(2, 2, 2));
  EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 2, -1)), Vector3(2, 4, -3));
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90);
  // Positive turns about up go from forward to right, so the quarter turn to the left is negative.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90);
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 5, 1), Vector3::up), Vector3(1, 0, 1));
  // Equality forgives float noise, not real differences.
  EXPECT_EQ(Vector3(0.1f + 0.2f, 0, 0), Vector3(0.3f, 0, 0));
  // Bounds the tolerance from the other side: a difference of 0.0001 must still count as unequal.
  EXPECT_NE(Vector3(1, 0, 0), Vector3(1.0001f, 0, 0));
  // The conversion is implicit and fills z with 0; the way back, two lines down, is written out
  // and drops z.
  Vector3 widened = Vector2(1, 2);
  EXPECT_EQ(widened, Vector3(1, 2, 0));
  EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90);
}

}  // namespace
