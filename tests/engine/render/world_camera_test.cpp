/*
 * Checks how cameras map between world and screen, which camera counts as the main one, and how
 * layers are named and combined into masks. Screen points carry pixels in x and y and the depth in
 * front of the camera in z, and the ray tests rely on that to go back and forth. Screen size and
 * layer names are process-wide, so tests set what they depend on. New cameras sit at the origin
 * looking along +z, which the hand-computed expectations assume.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/layer_mask.h"
#include "engine/render/screen.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::LayerMask;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

class Cameras : public testing_support::GameFixture {
 protected:
  // Tests that compare cameras depend on the order of these calls, because creation order settles
  // ties.
  Camera& MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
    auto& o = GameObject::Create(name);
    o.SetTag(tag);
    return o.AddComponent<Camera>();
  }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(Cameras, ScreenPixelsRunRightAndUpFromTheBottomLeft) {
  engine::Screen::SetResolution(100, 100);
  auto& camera = MakeCamera("cam");
  // The field of view is vertical, and tan(45 degrees) is 1. For (2, 0, 2), x / z is 1, so the
  // point lies half a screen right of the centre: 50 + 50 * 1 = 100.
  camera.fieldOfView = 90;  // a half-height of 1 at distance 1
  ExpectNear(camera.WorldToScreenPoint(Vector3(0, 0, 5)), Vector3(50, 50, 5), 1e-3f, "centre");
  ExpectNear(camera.WorldToScreenPoint(Vector3(2, 0, 2)), Vector3(100, 50, 2), 1e-3f, "right edge");
  ExpectNear(camera.WorldToScreenPoint(Vector3(0, -1, 1)), Vector3(50, 0, 1), 1e-3f, "bottom edge");
  // Turned to look along +x, the same screen centre lies along +x.
  camera.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  ExpectNear(camera.WorldToScreenPoint(Vector3(3, 0, 0)), Vector3(50, 50, 3), 1e-3f, "turned");
  // A render texture target sets the pixel size.
  camera.targetTexture = engine::RenderTexture::Create(40, 20, false);
  // The target's 40x20 replaces the 100x100 screen, so the aspect becomes 40 / 20.
  EXPECT_EQ(camera.pixelWidth(), 40);
  EXPECT_NEAR(camera.aspect(), 2.0f, 1e-6f);
}

TEST_F(Cameras, ScreenPointToRayRetracesWorldToScreenPoint) {
  engine::Screen::SetResolution(1080, 1920);
  auto& camera = MakeCamera("cam");
  camera.transform().SetPosition(Vector3(3, 12, -7));
  // Turning about all three axes, away from the origin, exposes a swapped axis or a wrong sign
  // that an upright camera would hide.
  camera.transform().SetRotation(Quaternion::Euler(50, -20, 5));
  const Vector2 points[] = {{0, 0}, {1080, 1920}, {540, 960}, {17, 1800}, {1000, 3}};
  for (bool ortho : {false, true}) {
    camera.orthographic = ortho;
    camera.orthographicSize = 8;
    for (const Vector2& p : points) {
      for (float distance : {1.0f, 10.0f, 250.0f}) {
        // The ray starts on the near plane and may slant, so a depth must be turned into a length
        // along it. With a near plane at 1, a depth of 10 and a dot product of 0.9, that is (10 -
        // 1) / 0.9 = 10 units. Orthographic rays have a dot product of 1.
        const auto ray = camera.ScreenPointToRay(p);
        // Walk to the given depth in front of the camera along the ray.
        const float along = (distance - camera.nearClipPlane) /
                            Vector3::Dot(ray.direction(), camera.transform().forward());
        const Vector3 world = ray.GetPoint(along);
        const Vector3 back = camera.WorldToScreenPoint(world);
        // Float error grows with distance, so the allowance rises from about 0.02 pixels at depth
        // 1 to 0.07 at 250.
        const float tolerance = 0.02f * (1 + distance / 100);
        EXPECT_NEAR(back.x, p.x, tolerance) << (ortho ? "ortho " : "persp ") << p.x << "," << p.y;
        EXPECT_NEAR(back.y, p.y, tolerance) << (ortho ? "ortho " : "persp ") << p.x << "," << p.y;
        EXPECT_NEAR(back.z, distance, 1e-3f * distance);
        // The direct inverse must land on the same point as walking along the ray.
        ExpectNear(camera.ScreenToWorldPoint(Vector3(p.x, p.y, distance)), world,
                   1e-3f * (1 + distance), "ScreenToWorldPoint");
      }
    }
  }
}

TEST_F(Cameras, RaysStartOnTheNearPlaneAndPerspectiveRaysSpreadFromTheEye) {
  engine::Screen::SetResolution(100, 100);
  auto& camera = MakeCamera("cam");
  camera.nearClipPlane = 0.5f;
  const auto corner = camera.ScreenPointToRay(Vector2(100, 100));
  EXPECT_NEAR(corner.origin().z, 0.5f, 1e-5f);
  // The eye is at the origin, so the ray's start, normalized, is also the direction from the eye.
  const Vector3 fromEye = corner.origin().normalized();
  ExpectNear(corner.direction(), fromEye, 1e-5f, "perspective direction");
  camera.orthographic = true;
  const auto ortho = camera.ScreenPointToRay(Vector2(100, 100));
  ExpectNear(ortho.direction(), Vector3::forward, 1e-5f, "orthographic direction");
  // With an aspect of 1, the corner lies one half-height right and up. The 5 is the default
  // orthographicSize, which this test leaves alone.
  ExpectNear(ortho.origin(), Vector3(5, 5, 0.5f), 1e-4f, "orthographic origin");
}

TEST_F(Cameras, MainIsTheFirstEnabledTaggedCameraOfAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Created before the tagged cameras, so it would win if the tag were not checked.
  auto& untagged = MakeCamera("plain");
  auto& first = MakeCamera("first", "MainCamera");
  auto& second = MakeCamera("second", "MainCamera");
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &first);
  // The lookup must pass over the object as soon as it is marked for destruction, even if it has
  // not been removed yet.
  engine::Destroy(first.gameObject());
  EXPECT_EQ(Camera::main(), nullptr) << "an object being destroyed no longer counts";
  (void)untagged;
}

TEST_F(Cameras, AllCamerasComeInDepthOrderThenCreationOrder) {
  auto& a = MakeCamera("a");
  auto& b = MakeCamera("b");
  auto& c = MakeCamera("c");
  // Depths are set after creation, so the order must follow their current values. The tie between
  // a and c at 1 falls back to creation order.
  a.depth = 1;
  b.depth = -1;
  c.depth = 1;
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&b, &a, &c}));
}

// ------------------------------------------------------------ layers

class Layers : public testing_support::GameFixture {};

TEST_F(Layers, BuiltInNamesAndGameNamedLayers) {
  struct {
    const char* name;
    // An unknown name and an empty one both give -1. "Wardrobe" is unknown here and gets its layer
    // below.
    int layer;
  } known[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"UI", 5}, {"Wardrobe", -1}, {"", -1}};
  for (const auto& k : known) EXPECT_EQ(LayerMask::NameToLayer(k.name), k.layer) << k.name;

  EXPECT_TRUE(LayerMask::SetLayerName(7, "Wardrobe"));
  EXPECT_EQ(LayerMask::NameToLayer("Wardrobe"), 7);
  EXPECT_EQ(LayerMask::LayerToName(7), "Wardrobe");
  // Unknown names add no bit, so the mask is 1 + 128 = 129.
  EXPECT_EQ(LayerMask::GetMask({"Default", "Wardrobe", "Nope"}), (1 << 0) | (1 << 7));

  EXPECT_FALSE(LayerMask::SetLayerName(5, "Menus")) << "built-in layers keep their names";
  EXPECT_FALSE(LayerMask::SetLayerName(8, "Wardrobe")) << "names are unique";
  // Layers run from 0 to 31, so 32 is the first number out of range.
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
  EXPECT_FALSE(LayerMask::SetLayerName(9, ""));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Layer 5 cannot be named by the game"));
  EXPECT_EQ(LayerMask::LayerToName(5), "UI");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");

  // Names given by the game are lost on a reset, while the built-in ones remain.
  engine::ProcessState::ResetAll();
  EXPECT_EQ(LayerMask::NameToLayer("Wardrobe"), -1) << "game names are class-level state";
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

TEST_F(Layers, MasksContainTheirLayers) {
  // A mask built without arguments holds all layers, not none.
  const LayerMask everything;
  EXPECT_TRUE(everything.Contains(0));
  EXPECT_TRUE(everything.Contains(31));
  // Shifting a 32-bit value by 32 is undefined in C++, so Contains cannot leave this answer to the
  // shift.
  EXPECT_FALSE(everything.Contains(32));
  // The constructor takes bits, not a layer number, hence the shift.
  const LayerMask only7(1 << 7);
  EXPECT_TRUE(only7.Contains(7));
  EXPECT_FALSE(only7.Contains(0));
  EXPECT_FALSE(LayerMask(LayerMask::kNothing).Contains(0));
}

}  // namespace
