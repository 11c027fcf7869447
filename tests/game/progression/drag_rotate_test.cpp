#include "game/progression/drag_rotate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::InputDriver;
using engine::Vector2;
using engine::Vector3;
using game::DragRotate;

// At 150 degrees per pixel per second and 1/60 s a frame, one pixel of
// finger movement turns the model by 2.5 degrees.
constexpr float kDegreesPerPixel = 150.0f / 60;

class DragRotateTest : public testing_support::GameFixture {
 protected:
  DragRotate& Preview(Vector3 startEuler = {}) {
    GameObject& object = GameObject::Create("ObjectParent");
    object.transform().SetLocalEulerAngles(startEuler);
    auto& rotate = object.AddComponent<DragRotate>();
    rotate.target = object.transform();
    return rotate;
  }

  // One finger: down at a point, then moved by a step a frame, then up.
  void Press(Vector2 from) {
    InputDriver::PressFinger(0, from);
    Step();
    at_ = from;
  }
  void Move(Vector2 by, int times = 1) {
    for (int i = 0; i < times; ++i) {
      at_ = at_ + by;
      InputDriver::MoveFinger(0, at_);
      Step();
    }
  }
  void Release() {
    InputDriver::ReleaseFinger(0);
    Step(2);
  }

  static void ExpectAngles(const DragRotate& rotate, float x, float y) {
    EXPECT_NEAR(rotate.currentEuler.x, x, 1e-3f);
    EXPECT_NEAR(rotate.currentEuler.y, y, 1e-3f);
    const Vector3 applied = rotate.target->localEulerAngles();
    EXPECT_NEAR(DragRotate::NormalizeAngle(applied.x), x, 1e-2f);
    EXPECT_NEAR(DragRotate::NormalizeAngle(applied.y), y, 1e-2f);
  }

  Vector2 at_;
};

TEST_F(DragRotateTest, NormalizeAndClampTable) {
  struct Normalized {
    float angle, expected;
  };
  for (auto [angle, expected] :
       {Normalized{0, 0}, Normalized{180, 180}, Normalized{-180, -180}, Normalized{181, -179},
        Normalized{-181, 179}, Normalized{540, 180}, Normalized{-900, -180}, Normalized{725, 5},
        Normalized{-725, -5}}) {
    EXPECT_NEAR(DragRotate::NormalizeAngle(angle), expected, 1e-3f) << angle;
  }
  // An angle so large that a step of 360 leaves it unchanged still ends.
  const float huge = DragRotate::NormalizeAngle(1e30f);
  EXPECT_TRUE(huge >= -180 && huge <= 180) << huge;

  struct Clamped {
    float angle, min, max, expected;
  };
  for (auto [angle, min, max, expected] :
       {Clamped{-50, -45, 45, -45}, Clamped{50, -45, 45, 45}, Clamped{10, -45, 45, 10},
        Clamped{-45, -45, 45, -45}, Clamped{45, -45, 45, 45}, Clamped{-91, -90, 90, -90}}) {
    EXPECT_EQ(DragRotate::ClampAngle(angle, min, max), expected) << angle;
  }
}

TEST_F(DragRotateTest, StartsFromTheTargetsAnglesAndDoesNothingUntilEnabled) {
  DragRotate& rotate = Preview({0, 350, 0});
  Step();
  EXPECT_NEAR(DragRotate::NormalizeAngle(rotate.currentEuler.y), -10, 1e-3f);
  EXPECT_FALSE(rotate.rotationEnabled);

  Press({500, 500});
  Move({4, 0}, 3);
  Release();
  EXPECT_NEAR(DragRotate::NormalizeAngle(rotate.currentEuler.y), -10, 1e-3f) << "gesture off";

  rotate.EnableRotation();
  Press({500, 500});
  Move({2, 0});
  ExpectAngles(rotate, 0, -10 - 2 * kDegreesPerPixel);
  rotate.DisableRotation();
  Move({40, 40}, 3);
  ExpectAngles(rotate, 0, -10 - 2 * kDegreesPerPixel);
}

// Upwards tips the model back (x falls), to the right turns it left (y
// falls); each stops at its limit however far the finger goes.
TEST_F(DragRotateTest, FarDragsStopAtTheLimits) {
  DragRotate& rotate = Preview();
  rotate.EnableRotation();
  Step();
  Press({500, 500});
  Move({0, 3});
  ExpectAngles(rotate, -3 * kDegreesPerPixel, 0);
  Move({0, 5}, 10);
  ExpectAngles(rotate, -45, 0);
  Move({6, 0}, 20);
  ExpectAngles(rotate, -45, -90);
  Move({0, -4}, 30);
  ExpectAngles(rotate, 45, -90);
  Release();
}

// A flick that covers more than the room left in one frame stops at the
// limit it is heading for, instead of wrapping round to the opposite one.
TEST_F(DragRotateTest, AFastFlickPastTheLimitStaysAtThatLimit) {
  DragRotate& rotate = Preview();
  rotate.EnableRotation();
  Step();
  Press({100, 500});
  Move({100, 0});  // 250 degrees to the left in one frame
  ExpectAngles(rotate, 0, -90);
  Move({40, 0});  // at the limit, 100 degrees more
  ExpectAngles(rotate, 0, -90);
  Move({0, -80});  // 200 degrees forwards
  ExpectAngles(rotate, 45, -90);
  Release();
}

TEST_F(DragRotateTest, AStillFingerOrANewTouchNeverTurnsIt) {
  DragRotate& rotate = Preview();
  rotate.EnableRotation();
  Step();
  Press({500, 500});
  Step(10);  // held, not moved
  ExpectAngles(rotate, 0, 0);
  Move({4, 0});
  Release();
  const float y = -4 * kDegreesPerPixel;
  ExpectAngles(rotate, 0, y);

  Press({900, 1500});  // far from where the last touch ended
  ExpectAngles(rotate, 0, y);
  Move({-2, 0});
  ExpectAngles(rotate, 0, y + 2 * kDegreesPerPixel);
  Release();
}

TEST_F(DragRotateTest, TheMouseTurnsItUnlessPressedOverTheInterface) {
  DragRotate& rotate = Preview();
  rotate.EnableRotation();
  GameObject& canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas.AddComponent<engine::Canvas>().SetReferenceResolution({1080, 1920});
  GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  GameObject& button = GameObject::CreateWith<engine::RectTransform>("Button");
  auto& rect = static_cast<engine::RectTransform&>(button.transform());
  rect.SetParent(&canvas.transform(), false);
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta({200, 200});
  button.AddComponent<engine::Image>();
  Step();

  auto drag = [&](Vector2 from, Vector2 by) {
    InputDriver::PressMouse(0, from);
    Step();
    rotate.HandleMouse();
    InputDriver::MoveMouse(from + by);
    Step();
    rotate.HandleMouse();
    InputDriver::ReleaseMouse(0);
    Step();
    rotate.HandleMouse();
  };
  drag({100, 100}, {4, 0});  // pressed on the button
  ExpectAngles(rotate, 0, 0);
  drag({600, 900}, {4, 0});
  ExpectAngles(rotate, 0, -4 * kDegreesPerPixel);
}

}  // namespace
