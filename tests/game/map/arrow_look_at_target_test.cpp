#include "game/map/arrow_look_at_target.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

const Vector3 kMarker(5, 0, 5);

// The arrow as the scene builds it: a pivot under the marker, the picture
// on the pivot's first child.
class ArrowTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    marker_ = &GameObject::Create("Marker");
    marker_->transform().SetPosition(kMarker);
    GameObject& pivot = GameObject::Create("ArrowPivot");
    pivot.transform().SetParent(&marker_->transform(), false);
    arrow_ = &pivot.AddComponent<game::ArrowLookAtTarget>();
    GameObject& picture = GameObject::Create("NavigationArrow");
    picture.transform().SetParent(&pivot.transform(), false);
    picture_ = &picture.AddComponent<engine::SpriteRenderer>();
  }
  float Yaw() const { return arrow_->transform().localEulerAngles().y; }
  static float AngleBetween(float a, float b) { return std::fabs(engine::Mathf::DeltaAngle(a, b)); }

  GameObject* marker_ = nullptr;
  game::ArrowLookAtTarget* arrow_ = nullptr;
  engine::SpriteRenderer* picture_ = nullptr;
};

struct TurnCase {
  const char* name;
  Vector3 offset;   // of the target from the marker
  float parentYaw;  // the marker's heading
  float tilt;       // the pivot's own angle about x, which the turn keeps
  float wantedYaw;  // the pivot's local heading once turned
};

class ArrowTurns : public ArrowTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(ArrowTurns, TheArrowSettlesOnTheTargetsHeadingInItsParentsSpace) {
  const TurnCase c = GetParam();
  marker_->transform().SetRotation(Quaternion::Euler(0, c.parentYaw, 0));
  arrow_->transform().SetLocalEulerAngles({c.tilt, 0, 0});
  arrow_->_position = kMarker + c.offset;
  Step(240);
  EXPECT_LT(AngleBetween(Yaw(), c.wantedYaw), 0.5f) << Yaw();
  EXPECT_LT(AngleBetween(arrow_->transform().localEulerAngles().x, c.tilt), 0.5f);
  EXPECT_TRUE(picture_->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ArrowTurns,
    testing::Values(TurnCase{"North", {0, 0, 40}, 0, 0, 0}, TurnCase{"East", {40, 0, 0}, 0, 0, 90},
                    TurnCase{"SouthWest", {-30, 0, -30}, 0, 0, 225},
                    TurnCase{"EastUnderAMarkerFacingEast", {40, 0, 0}, 90, 0, 0},
                    TurnCase{"NorthUnderAMarkerFacingEast", {0, 0, 40}, 90, 0, 270},
                    TurnCase{"HeightDoesNotCount", {40, 25, 0}, 0, 0, 90},
                    TurnCase{"ATiltedArrowKeepsItsTilt", {0, 0, -40}, 0, 20, 180}),
    [](const testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

// With the default rate of 10 and 60 frames a second the arrow closes about
// a sixth of the remaining turn each frame.
TEST_F(ArrowTest, EachFrameClosesAboutASixthOfTheTurn) {
  arrow_->_position = kMarker + Vector3(40, 0, 0);
  Step();
  EXPECT_NEAR(Yaw(), 90.0f / 6, 1.5f);
  Step();
  EXPECT_NEAR(Yaw(), 90.0f / 6 + (90.0f - 90.0f / 6) / 6, 2.5f);
}

TEST_F(ArrowTest, WithoutATargetThePictureIsHiddenAndTheArrowStays) {
  arrow_->transform().SetLocalEulerAngles({0, 30, 0});
  Step(3);
  EXPECT_FALSE(picture_->enabled());
  EXPECT_NEAR(Yaw(), 30, 1e-3f);
  arrow_->_position = kMarker + Vector3(0, 0, -40);
  Step();
  EXPECT_TRUE(picture_->enabled());
}

struct CloseCase {
  const char* name;
  Vector3 offset;
};

class ArrowTooClose : public ArrowTest, public testing::WithParamInterface<CloseCase> {};

// A target within 0.01 units across the ground shows the picture but turns
// nothing; one straight above or below is as close.
TEST_P(ArrowTooClose, ThePictureShowsAndTheArrowKeepsItsTurn) {
  arrow_->transform().SetLocalEulerAngles({0, 30, 0});
  arrow_->_position = kMarker + GetParam().offset;
  Step(30);
  EXPECT_TRUE(picture_->enabled());
  EXPECT_NEAR(Yaw(), 30, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ArrowTooClose,
                         testing::Values(CloseCase{"AlmostOnTheArrow", {0.006f, 0, -0.006f}},
                                         CloseCase{"StraightAbove", {0, 60, 0}},
                                         CloseCase{"StraightBelow", {0, -60, 0}}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                           return info.param.name;
                         });

}  // namespace
