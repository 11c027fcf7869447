#include "game/map/map_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_driver.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "maps/map_view.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::InputDriver;
using engine::Vector2;
using maps::LatLon;

constexpr LatLon kCentre{31.625825, -7.989161};
constexpr double kSingleRounding = 1e-9;  // the products are single precision

class MapDragTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::Screen::SetResolution(1080, 1920);
    auto& object = GameObject::Create("Map");
    map_ = &object.AddComponent<maps::MapView>();
    map_->SetCenterLatitudeLongitude(kCentre);
    drag_ = &object.AddComponent<game::MapDrag>();
    drag_->map = *map_;
    drag_->OnDrag.AddListener([this] {
      ++drags_;
      centre_at_drag_ = map_->CenterLatitudeLongitude();
    });
    Step();
  }
  void TearDown() override {
    InputDriver::Clear();
    GameFixture::TearDown();
  }

  // One frame per finger step, as the phone reports them.
  void Press(int finger, Vector2 at) {
    InputDriver::PressFinger(finger, at);
    Step();
  }
  void Move(int finger, Vector2 to) {
    InputDriver::MoveFinger(finger, to);
    Step();
  }
  void Release(int finger) {
    InputDriver::ReleaseFinger(finger);
    Step(2);
  }

  maps::MapView* map_ = nullptr;
  game::MapDrag* drag_ = nullptr;
  int drags_ = 0;
  LatLon centre_at_drag_;
};

struct PanCase {
  const char* name;
  float zoom;
  bool scaleWithZoom;
  Vector2 move;  // pixels, y up
  double rate;   // degrees per pixel of the first step
};

class MapDragPan : public MapDragTest, public testing::WithParamInterface<PanCase> {};

// The map follows the finger: the centre moves against it by the rate, the
// map is then at zoom 16, and listeners hear of the step with the new centre
// already set. The second step pans at the zoom-16 rate.
TEST_P(MapDragPan, TheCentreMovesAgainstTheFingerAtTheZoomsRate) {
  const PanCase c = GetParam();
  map_->SetZoom(c.zoom);
  drag_->scaleWithZoom = c.scaleWithZoom;
  Press(0, {500, 900});
  EXPECT_TRUE(drag_->dragging);
  Move(0, Vector2(500, 900) + c.move);

  const LatLon after = map_->CenterLatitudeLongitude();
  EXPECT_NEAR(after.latitude, kCentre.latitude - c.move.y * c.rate, kSingleRounding);
  EXPECT_NEAR(after.longitude, kCentre.longitude - c.move.x * c.rate, kSingleRounding);
  EXPECT_EQ(map_->Zoom(), 16);
  EXPECT_EQ(drags_, 1);
  EXPECT_EQ(centre_at_drag_, after);

  Move(0, Vector2(500, 900) + c.move + Vector2(10, 0));
  EXPECT_NEAR(map_->CenterLatitudeLongitude().longitude, after.longitude - 10 * 0.00005,
              kSingleRounding);
  EXPECT_EQ(drags_, 2);
}

INSTANTIATE_TEST_SUITE_P(Zooms, MapDragPan,
                         testing::Values(PanCase{"Zoom16", 16, true, {40, -30}, 0.00005},
                                         PanCase{"Zoom17", 17, true, {40, -30}, 0.0001},
                                         PanCase{"Zoom18", 18, true, {-25, 60}, 0.0002},
                                         PanCase{"Zoom18Unscaled", 18, false, {-25, 60}, 0.00005},
                                         PanCase{"Zoom15", 15, true, {100, 0}, 0.000025}),
                         [](const testing::TestParamInfo<PanCase>& info) {
                           return info.param.name;
                         });

TEST_F(MapDragTest, ObjectsUnderTheMapKeepTheirPlaceOnTheGroundWhileItPans) {
  const LatLon koutoubia{31.6237, -7.9934};
  GameObject& pin = GameObject::Create("Pin");
  pin.transform().SetParent(&map_->Root(), false);
  pin.transform().SetPosition(map_->GeoToWorldPosition(koutoubia));
  const engine::Vector3 before = pin.transform().position();
  Press(0, {500, 900});
  Move(0, {620, 700});
  const engine::Vector3 after = pin.transform().position();
  EXPECT_GT(after.x, before.x) << "the pin moved right with the finger";
  EXPECT_LT(after.z, before.z) << "and down the screen (south)";
  const LatLon still = map_->WorldToGeoPosition(after);
  EXPECT_NEAR(still.latitude, koutoubia.latitude, 1e-6);
  EXPECT_NEAR(still.longitude, koutoubia.longitude, 1e-6);
}

// Only one finger pans. Two fingers pan nothing and leave the gesture as it
// was; when one finger is left and moves, the pan goes on from the position
// stored before the second finger came, so the map jumps by the whole way.
TEST_F(MapDragTest, TwoFingersPanNothingAndTheRemainingFingerResumesFromTheStoredPosition) {
  Press(0, {500, 900});
  Move(0, {500, 910});
  const LatLon one = map_->CenterLatitudeLongitude();
  Press(1, {700, 1200});
  Move(0, {500, 1000});
  Move(1, {760, 1260});
  EXPECT_EQ(map_->CenterLatitudeLongitude(), one);
  EXPECT_EQ(drags_, 1);
  EXPECT_TRUE(drag_->dragging);
  Release(1);
  Move(0, {500, 1030});
  EXPECT_NEAR(map_->CenterLatitudeLongitude().latitude, one.latitude - 120 * 0.00005,
              kSingleRounding);
  EXPECT_EQ(drags_, 2);
}

// A cancelled touch ends nothing: the gesture stays set, and a finger that
// is then alone and moving pans from the cancelled finger's last position.
// A release ends the gesture.
TEST_F(MapDragTest, ACancelKeepsTheGestureAndAReleaseEndsIt) {
  Press(0, {500, 900});
  Press(1, {320, 300});
  InputDriver::CancelFinger(0);
  Step(2);
  ASSERT_TRUE(drag_->dragging);
  EXPECT_EQ(drag_->lastTouchPos, Vector2(500, 900)) << "a second finger does not start a gesture";
  Move(1, {330, 310});
  EXPECT_NEAR(map_->CenterLatitudeLongitude().longitude, kCentre.longitude + 170 * 0.00005,
              kSingleRounding);
  EXPECT_NEAR(map_->CenterLatitudeLongitude().latitude, kCentre.latitude + 590 * 0.00005,
              kSingleRounding);
  Release(1);
  EXPECT_FALSE(drag_->dragging);

  Press(0, {500, 900});
  InputDriver::CancelFinger(0);
  Step();
  EXPECT_TRUE(drag_->dragging);
}

TEST_F(MapDragTest, AFingerThatLandsOnTheInterfacePansNothing) {
  engine::Canvas& canvas =
      GameObject::CreateWith<engine::RectTransform>("Canvas").AddComponent<engine::Canvas>();
  canvas.SetReferenceResolution({1080, 1920});
  GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  GameObject& bar = GameObject::CreateWith<engine::RectTransform>("Bar");
  auto& rect = static_cast<engine::RectTransform&>(bar.transform());
  rect.SetParent(&canvas.transform(), false);
  rect.SetAnchors({0, 0}, {1, 0});
  rect.SetPivot({0.5f, 0});
  rect.SetSizeDelta({0, 200});
  bar.AddComponent<engine::Image>();
  Step();

  Press(0, {540, 100});
  EXPECT_FALSE(drag_->dragging);
  Move(0, {540, 600});
  EXPECT_EQ(map_->CenterLatitudeLongitude(), kCentre);
  EXPECT_EQ(drags_, 0);
  Release(0);

  Press(0, {540, 600});
  Move(0, {540, 100});
  EXPECT_EQ(drags_, 1) << "a finger that lands on the map pans even over the interface";
}

TEST_F(MapDragTest, CenteringSetsTheCentreAtThePresentZoom) {
  map_->UpdateMap(kCentre, 18);
  const LatLon square{31.6258, -7.9891};
  drag_->CenterOnLocation(square);
  EXPECT_EQ(map_->CenterLatitudeLongitude(), square);
  EXPECT_EQ(map_->Zoom(), 18);
  EXPECT_EQ(drags_, 0);
  EXPECT_LT(map_->GeoToWorldPosition(square).magnitude(), 1e-3f)
      << "the centre is shown where the map was placed";
}

TEST_F(MapDragTest, WithoutAMapNothingPans) {
  drag_->map.Reset();
  Press(0, {500, 900});
  Move(0, {600, 900});
  drag_->CenterOnLocation({31, -8});
  EXPECT_EQ(drags_, 0);
  EXPECT_EQ(map_->CenterLatitudeLongitude(), kCentre);
}

}  // namespace
