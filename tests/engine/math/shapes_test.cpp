/*
 * Checks the small geometric shapes and the colours, above all what happens exactly on an edge.
 * Planes are tested by casting rays from a table, while bounds and rects are tested with points
 * and with neighbours that just touch. The two differ on purpose in these checks: touching bounds
 * intersect, but touching rects do not overlap. The colour tests cover the hex text form, the
 * rounding to bytes and the blends.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"

namespace {

using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::Plane;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

struct PlaneCase {
  const char* name;
  Ray ray;
  bool hit;
  // Distance along the ray to the plane, checked on a miss as well. It is negative when the plane
  // lies behind the origin.
  float enter;
};

class PlaneRaycastTable : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(PlaneRaycastTable, HitAndDistance) {
  Plane ground(Vector3::up, Vector3(0, 2, 0));
  // A value that no row expects, so a Raycast that leaves its output unwritten on a miss fails the
  // comparison.
  float enter = 123;
  EXPECT_EQ(ground.Raycast(GetParam().ray, enter), GetParam().hit);
  EXPECT_NEAR(enter, GetParam().enter, 1e-5f);
}

// The plane is y = 2. From y = 10 straight down that is 8, although the direction was given with
// length 3, because a ray normalises it. The slanted ray drops 4 at 45 degrees, so it runs 4 *
// sqrt(2) = 5.656854. A plane can be hit from below too, but a ray that starts on it gets false
// and 0.
INSTANTIATE_TEST_SUITE_P(
    Plane, PlaneRaycastTable,
    ::testing::Values(PlaneCase{"straight_down", Ray({0, 10, 0}, {0, -3, 0}), true, 8},
                      PlaneCase{"slanted", Ray({0, 6, 0}, {0, -1, 1}), true, 5.656854f},
                      PlaneCase{"from_below", Ray({0, 0, 0}, {0, 1, 0}), true, 2},
                      PlaneCase{"pointing_away", Ray({0, 10, 0}, {0, 1, 0}), false, -8},
                      PlaneCase{"parallel", Ray({0, 10, 0}, {1, 0, 0}), false, 0},
                      PlaneCase{"origin_on_plane", Ray({0, 2, 0}, {0, -1, 0}), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Plane, DistanceSideAndClosestPoint) {
  Plane p(Vector3(0, 0, 2), Vector3(0, 0, 5));
  // The normal is normalised first, and the distance is minus its dot product with the point: -(1
  // * 5) = -5. With the raw length of 2 it would be -10.
  EXPECT_FLOAT_EQ(p.distance(), -5);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3(1, 1, 7)), 2);
  EXPECT_TRUE(p.GetSide(Vector3(0, 0, 6)));
  EXPECT_FALSE(p.GetSide(Vector3(0, 0, 4)));
  EXPECT_EQ(p.ClosestPointOnPlane(Vector3(1, 2, 9)), Vector3(1, 2, 5));
}

TEST(Ray, DirectionIsNormalised) {
  Ray r(Vector3(1, 0, 0), Vector3(0, 0, 10));
  EXPECT_EQ(r.direction(), Vector3::forward);
  EXPECT_EQ(r.GetPoint(3), Vector3(1, 0, 3));
}

TEST(Bounds, ContainsIntersectsAndRay) {
  // The second argument is the full size, so the box runs from -1 to 1 on each axis.
  Bounds b(Vector3(0, 0, 0), Vector3(2, 2, 2));
  EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));  // faces are inside
  EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
  // The centres are 2 apart and each half size is 1, so the boxes share the plane x = 1, and that
  // counts.
  EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
  EXPECT_FALSE(b.Intersects(Bounds(Vector3(2.5f, 0, 0), Vector3(2, 2, 2))));
  float d = -1;
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::forward), d));
  EXPECT_NEAR(d, 4, 1e-5f);
  EXPECT_TRUE(b.IntersectRay(Ray(Vector3::zero, Vector3::right), d));
  // A ray that starts inside reports 0, not the distance to the wall it leaves through.
  EXPECT_EQ(d, 0);
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3(0, 0, -5), Vector3::back)));
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3(0, 3, -5), Vector3::forward)));
  // Bounds grow just as far as needed: x now ends at 5, and the other sides stay.
  b.Encapsulate(Vector3(5, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(5, 1, 1));
}

TEST(Rect, EdgesAndOverlaps) {
  Rect r(10, 20, 100, 50);
  EXPECT_EQ(r.center(), Vector2(60, 45));
  EXPECT_TRUE(r.Contains(Vector2(10, 20)));
  EXPECT_FALSE(r.Contains(Vector2(110, 45)));  // the far edge belongs to the next rect
  EXPECT_FALSE(r.Contains(Vector2(60, 70)));
  // The first rect ends at (110, 70), so these two share a corner of 1 by 1.
  EXPECT_TRUE(r.Overlaps(Rect(109, 69, 10, 10)));
  EXPECT_FALSE(r.Overlaps(Rect(110, 20, 10, 10)));  // touching only
  // A negative size runs back from the corner: x from 110 - 100 = 10 to 110, y from 20 to 70.
  Rect flipped(110, 70, -100, -50);
  EXPECT_FLOAT_EQ(flipped.xMin(), 10);
  EXPECT_FLOAT_EQ(flipped.yMax(), 70);
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

TEST(Color, HexRoundTripAndRejects) {
  EXPECT_EQ(Color::FromHex("#FF8000"), Color(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(Color::FromHex("#ff800040"), Color(1, 128 / 255.0f, 0, 64 / 255.0f));
  // 0.5 * 255 = 127.5 rounds to 128, which is 80 in hex. Alpha is left out unless asked for; 0.25
  // would give 63.75, rounded to 64 or 40 in hex.
  EXPECT_EQ(Color(1, 0.5f, 0, 0.25f).ToHex(), "#FF8000");
  EXPECT_EQ(Color(1, 0.5f, 0, 0.25f).ToHex(true), "#FF800040");
  EXPECT_EQ(Color(2, -1, 0.5f).ToHex(), "#FF0080");  // clamped
  // The text needs a leading # and then exactly six or eight hex digits. Anything else yields no
  // colour at all, not a partly read one.
  for (const char* bad : {"", "#", "FF8000", "#FF800", "#FF80000", "#GG8000", "#FF8000400"})
    EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
  // Compared as bytes, since the hex text keeps 8 bits a channel and the floats may come back
  // slightly changed.
  EXPECT_EQ(Color::FromHex(Color(0.2f, 0.4f, 0.6f, 0.8f).ToHex(true))->ToColor32(),
            Color(0.2f, 0.4f, 0.6f, 0.8f).ToColor32());
}

TEST(Color, BytesRoundAndLerpClamps) {
  EXPECT_EQ(Color(0.5f, 1, 0, 0.999f).ToColor32(), Color32(128, 255, 0, 255));
  Color c = Color32(255, 0, 51, 0);
  EXPECT_EQ(c, Color(1, 0, 0.2f, 0));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3), Color::white);
  // Alpha is blended like the other channels, from 0 to 1 here, so it too ends at 0.5.
  EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f),
            Color32(128, 128, 128, 128));
}

}  // namespace
