/*
 * Checks rotations: building them from Euler angles, directions and axes, reading them back,
 * blending them and measuring the angle between them. Because different angles, and quaternions of
 * opposite sign, can describe one rotation, many checks turn a known vector or measure an angle
 * instead of comparing components. Three tables cover the Euler readings, the look directions and
 * the angles, with the degenerate inputs among their rows. The remaining tests fix the order of
 * the axes, sweep many angles and check interpolation and inverses.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/mathf.h"

namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// NaN and infinity both fail here. Tests use this where a division by zero or a bad input could
// leak into a component.
bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct EulerCase {
  const char* name;
  // Pitch, yaw and roll in degrees, about x, y and z. Any size or sign is allowed.
  Vector3 given;
  Vector3 read;  // what eulerAngles gives back, each in [0, 360)
};

class EulerTable : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, ReadsBackInZeroTo360) {
  const auto& c = GetParam();
  Vector3 e = Quaternion::Euler(c.given).eulerAngles();
  // The tolerance is in degrees and looser than for vectors, since recovering angles from a
  // quaternion loses some precision.
  ExpectNear(e, c.read, 2e-3f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f);
    // The upper end is strict: a full turn has to read 0, while a roll of -0.01 reads 359.99.
    EXPECT_LT(e[i], 360.0f);
  }
  // Same rotation, whatever the angles read.
  EXPECT_EQ(Quaternion::Euler(e), Quaternion::Euler(c.given));
}

// Pitch reads back within 90 degrees of level, as 0 to 90 or 270 up to 360. So 100 becomes 80 with
// yaw and roll both turned by 180. Looking straight down or up, yaw and roll turn about the same
// line and cannot be told apart, so roll reads 0 and yaw takes up both: 30 - 20 = 10 when down, 0
// + 45 = 45 when up.
INSTANTIATE_TEST_SUITE_P(
    Quaternion, EulerTable,
    ::testing::Values(EulerCase{"zero", {0, 0, 0}, {0, 0, 0}},
                      EulerCase{"general", {10, 20, 30}, {10, 20, 30}},
                      EulerCase{"negative_yaw", {0, -30, 0}, {0, 330, 0}},
                      EulerCase{"negative_pitch", {-45, 0, 0}, {315, 0, 0}},
                      EulerCase{"full_turn_is_zero", {0, 360, 0}, {0, 0, 0}},
                      EulerCase{"two_turns_and_a_half_degree", {0, 720.5f, 0}, {0, 0.5f, 0}},
                      EulerCase{"tiny_negative_roll", {0, 0, -0.01f}, {0, 0, 359.99f}},
                      EulerCase{"pitch_past_vertical", {100, 0, 0}, {80, 180, 180}},
                      EulerCase{"straight_down_keeps_yaw", {90, 30, 0}, {90, 30, 0}},
                      EulerCase{"straight_down_folds_roll", {90, 30, 20}, {90, 10, 0}},
                      EulerCase{"straight_up", {-90, 0, 45}, {270, 45, 0}},
                      EulerCase{"large_all", {350, 190, 359}, {350, 190, 359}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
  // A positive pitch tips forward downwards, which is also why looking up reads as 270.
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
  // In a product the rightmost rotation acts first, so roll about forward comes before pitch about
  // right and yaw about up.
  Quaternion composed = Quaternion::AngleAxis(40, Vector3::up) *
                        Quaternion::AngleAxis(25, Vector3::right) *
                        Quaternion::AngleAxis(-70, Vector3::forward);
  EXPECT_EQ(Quaternion::Euler(25, 40, -70), composed);
}

TEST(Quaternion, EulerRoundTripsOverManyAngles) {
  // A deterministic sweep: every rotation reads back as itself.
  for (int i = 0; i < 500; ++i) {
    // Each angle falls in [-360, 360), and the different factors keep the three out of step. For i
    // = 10 they are 373 - 360 = 13, 719 - 360 = 359 and 137 - 360 = -223.
    Vector3 given(std::fmod(i * 37.3f, 720.0f) - 360.0f, std::fmod(i * 71.9f, 720.0f) - 360.0f,
                  std::fmod(i * 13.7f, 720.0f) - 360.0f);
    Quaternion q = Quaternion::Euler(given);
    Vector3 e = q.eulerAngles();
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(e[k], 0.0f) << i;
      ASSERT_LT(e[k], 360.0f) << i;
    }
    // Compares the rotations, not the angles: a pitch past vertical reads back as other numbers
    // that turn things the same way.
    ASSERT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 0.05f) << i;
  }
}

struct LookCase {
  const char* name;
  // Need not have unit length, and may be zero or not a number.
  Vector3 forward;
  Vector3 up;
  Vector3 expected_forward;  // where the rotation sends Vector3::forward
};

class LookRotationTable : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTable, IsDefinedAndLooksThatWay) {
  const auto& c = GetParam();
  Quaternion q = Quaternion::LookRotation(c.forward, c.up);
  // Checked first and fatally, so that a NaN is reported as such and not as a string of failed
  // comparisons.
  ASSERT_TRUE(Finite(q));
  // A quaternion's dot product with itself is its squared length, so this asks for a unit
  // quaternion.
  EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  // Just the forward direction is compared. When up is zero or parallel to the view, the roll
  // about that direction is left open.
  ExpectNear(q * Vector3::forward, c.expected_forward);
}

const float kNaN = std::nanf("");

// With no usable direction, zero or NaN, the result is the identity, so forward stays (0, 0, 1).
// With a good direction but an up that is zero or lies along it, the direction still has to be met
// exactly.
INSTANTIATE_TEST_SUITE_P(
    Quaternion, LookRotationTable,
    ::testing::Values(LookCase{"forward", {0, 0, 5}, {0, 1, 0}, {0, 0, 1}},
                      LookCase{"right", {3, 0, 0}, {0, 1, 0}, {1, 0, 0}},
                      LookCase{"zero_direction_is_identity", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                      LookCase{"along_up", {0, 2, 0}, {0, 1, 0}, {0, 1, 0}},
                      LookCase{"against_up", {0, -1, 0}, {0, 1, 0}, {0, -1, 0}},
                      LookCase{"zero_up", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
                      LookCase{"backwards", {0, 0, -1}, {0, 1, 0}, {0, 0, -1}},
                      LookCase{"not_a_number_is_identity", {kNaN, 0, 1}, {0, 1, 0}, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quaternion, LookRotationKeepsUpwards) {
  Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 1), Vector3::up);
  // The direction (1, 0, 1) is level, so turning towards it is a pure yaw of 45 and up stays where
  // it was.
  ExpectNear(q * Vector3::up, Vector3::up);
  EXPECT_EQ(q, Quaternion::Euler(0, 45, 0));
  // Straight up, like the engine: pitch 270, nothing else.
  ExpectNear(Quaternion::LookRotation(Vector3::up).eulerAngles(), Vector3(270, 0, 0));
}

TEST(Quaternion, SlerpEndsAndMidpoint) {
  Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 110, 0);
  EXPECT_EQ(Quaternion::Slerp(a, b, 0), a);
  EXPECT_EQ(Quaternion::Slerp(a, b, 1), b);
  // Halfway between yaws of 10 and 110 is 60. With t = 2 the unclamped form goes on past the end
  // to 10 + 2 * 100 = 210.
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 60, 0));
  EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);  // clamped
  EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 210, 0));
  // The same rotation written as -b still takes the short way.
  Quaternion neg_b(-b.x, -b.y, -b.z, -b.w);
  // q and -q are one rotation but lie on opposite sides of the sphere of quaternions. Without a
  // change of sign when their dot product is negative, the blend would travel the long way round
  // and miss 60.
  EXPECT_EQ(Quaternion::Slerp(a, neg_b, 0.5f), Quaternion::Euler(0, 60, 0));
  EXPECT_EQ(Quaternion::Lerp(a, neg_b, 0.5f), Quaternion::Euler(0, 60, 0));
  // Nearly equal rotations go through the linear path without NaN.
  Quaternion c = Quaternion::Euler(0, 10.001f, 0);
  // The two are 0.001 degrees apart, where the sine that spherical interpolation divides by is
  // almost 0.
  EXPECT_TRUE(Finite(Quaternion::Slerp(a, c, 0.5f)));
}

struct AngleCase {
  const char* name;
  Quaternion a, b;
  // The smaller angle between the two, so it stays within 0 to 180.
  float degrees;
};

class AngleTable : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleTable, Degrees) {
  EXPECT_NEAR(Quaternion::Angle(GetParam().a, GetParam().b), GetParam().degrees, 1e-3f);
}

// A yaw of 270 is 90 the other way. The negated row needs the sign of the dot product to be
// ignored. For the tiny row the dot product is the cosine of 0.005 degrees, about 1 - 4e-9, which
// rounds to exactly 1 in a float; an arc cosine of that alone would give 0 and miss 0.01 by more
// than the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Quaternion, AngleTable,
    ::testing::Values(
        AngleCase{"same", Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30), 0},
        AngleCase{"quarter", Quaternion::identity, Quaternion::Euler(0, 90, 0), 90},
        AngleCase{"half_turn", Quaternion::identity, Quaternion::Euler(180, 0, 0), 180},
        AngleCase{"negated_is_same", Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, -1), 0},
        AngleCase{"past_half_turn_is_shorter", Quaternion::identity, Quaternion::Euler(0, 270, 0),
                  90},
        AngleCase{"tiny", Quaternion::identity, Quaternion::Euler(0, 0.01f, 0), 0.01f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quaternion, InverseUndoesAndFromToTurnsOnto) {
  Quaternion q = Quaternion::Euler(33, -120, 71);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
  ExpectNear(Quaternion::FromToRotation(Vector3::up, Vector3(1, 1, 0)) * Vector3::up,
             Vector3(1, 1, 0).normalized());
  // Opposite directions have a zero cross product and so no single turning axis; some
  // perpendicular axis has to be picked for the half turn.
  ExpectNear(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::forward,
             Vector3::back);
  float angle;
  Vector3 axis;
  // The axis goes in with length 2 and must come out with length 1. Both results are written to
  // the arguments.
  Quaternion::AngleAxis(50, Vector3(0, 2, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 50, 1e-3f);
  ExpectNear(axis, Vector3::up);
  // The last argument is the largest step in degrees, so 30 of the 90 are covered.
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, Quaternion::Euler(0, 90, 0), 30),
            Quaternion::Euler(0, 30, 0));
  // A default quaternion must be a usable rotation; four zeros would not be one.
  EXPECT_EQ(Quaternion(), Quaternion::identity);
}

}  // namespace
