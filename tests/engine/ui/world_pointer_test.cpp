/*
 * Checks pointers and drawing where the interface meets the 3D world. A camera at the origin views
 * world-space canvases and colliders placed 10 units ahead, and WorldToScreenPoint supplies the
 * pixels to press. The fixture's screen canvas stays in place throughout, so the tests also show
 * that its elements block presses on colliders and are drawn over what the camera sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::InputDriver;
using engine::PointerEventData;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// A camera at the origin looking along +z, on the default 1080x1920 screen.
class WorldPointerTest : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    GameObject& object = GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    camera_ = &object.AddComponent<Camera>();
  }
  Camera* camera_ = nullptr;
};

// Records each callback with its pointer position, so that a single comparison checks the kind,
// order and number of events.
class Piece : public engine::Component, public engine::ColliderPointerHandler {
 public:
  std::vector<std::string> events;
  void OnColliderDown(PointerEventData& d) override { events.push_back("down " + At(d)); }
  void OnColliderDrag(PointerEventData& d) override { events.push_back("drag " + At(d)); }
  void OnColliderUp(PointerEventData& d) override { events.push_back("up " + At(d)); }

 private:
  // The casts cut off fractions, so the expected strings hold whole pixels.
  static std::string At(const PointerEventData& d) {
    return std::to_string(static_cast<int>(d.position.x)) + "," +
           std::to_string(static_cast<int>(d.position.y));
  }
};

TEST_F(WorldPointerTest, ButtonOnAWorldCanvasIsHitThroughTheCameraRay) {
  auto& world = MakeCanvas("pin panel");
  world.SetRenderMode(engine::RenderMode::WorldSpace);
  RectTransform& rt = world.rectTransform();
  // At scale 0.01 the 200 by 100 canvas measures 2 by 1 world units.
  rt.SetSizeDelta(Vector2(200, 100));
  rt.SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
  rt.SetPosition(Vector3(0, 0, 10));
  rt.SetLocalEulerAngles(Vector3(0, 30, 0));  // turned a little: hits follow its plane
  auto& image = MakeImage("start hunt", rt, Rect(0, 0, 200, 100));
  int clicks = 0;
  image.gameObject().AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });

  const Rect on_screen =
      engine::RectTransformUtility::ScreenRect(static_cast<RectTransform&>(image.transform()));
  const Vector3 centre = camera_->WorldToScreenPoint(rt.position());
  EXPECT_TRUE(on_screen.Contains(Vector2(centre.x, centre.y)));
  EXPECT_GT(on_screen.width, 50);
  // 0.577 is about the tangent of 30 degrees, so the view is 2 * 0.577 * 10 = 11.54 units high at
  // this distance. Two units seen square-on would then take about 333 of the 1920 pixels; turned
  // by 30 degrees, the panel takes about 289.
  EXPECT_LT(on_screen.width, 200 * 0.01f / (2 * 0.577f * 10) * 1920);  // narrower than square-on

  auto hits = events_->RaycastAll(Vector2(centre.x, centre.y));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, &image.gameObject());
  // The ray through the centre meets the canvas at its pivot, 10 units ahead, so the turn doesn't
  // alter this distance.
  EXPECT_NEAR(hits[0].distance, 10 - camera_->nearClipPlane, 1e-2);  // from the near plane
  Tap(Vector2(centre.x, centre.y));
  EXPECT_EQ(clicks, 1);
  Tap(Vector2(on_screen.xMax() + 20, centre.y));
  EXPECT_EQ(clicks, 1);
  // Behind the camera: nothing.
  rt.SetPosition(Vector3(0, 0, -10));
  // The canvas still lies on the line through the screen's centre, so a ray extended backwards
  // would hit it.
  EXPECT_TRUE(events_->RaycastAll(Vector2(540, 960)).empty());
}

TEST_F(WorldPointerTest, CollidersGetPressDragEveryHeldFrameAndReleaseAnywhere) {
  GameObject& object = GameObject::Create("piece");
  object.transform().SetPosition(Vector3(0, 0, 10));
  object.AddComponent<engine::BoxCollider>();
  Piece& piece = object.AddComponent<Piece>();
  const Vector3 c = camera_->WorldToScreenPoint(Vector3(0, 0, 10));
  const Vector2 centre(c.x, c.y);

  InputDriver::PressFinger(0, centre);
  Step();
  Step();                                         // held still
  InputDriver::MoveFinger(0, Vector2(100, 100));  // off the piece
  // The drag goes on reporting to the piece pressed first, though the finger is no longer over it.
  Step();
  InputDriver::ReleaseFinger(0);
  Step();
  // The frame of the press brings no drag, and neither does the frame of the release. The two
  // frames between them bring one each, even the one where the finger stayed still.
  EXPECT_EQ(piece.events, (std::vector<std::string>{"down 540,960", "drag 540,960", "drag 100,100",
                                                    "up 100,100"}));

  // A press beside it, or on an interface element over it, reaches nothing.
  piece.events.clear();
  Tap(Vector2(100, 100));
  MakeImage("overlay", root(), Rect(0, 0, 1080, 1920));
  Tap(centre);
  EXPECT_TRUE(piece.events.empty());

  // The mouse works the same way.
  GameObject::Find("overlay")->SetActive(false);
  InputDriver::PressMouse(0, centre);
  Step();
  InputDriver::ReleaseMouse(0);
  Step();
  // The release comes in the frame right after the press, so no held frame lies between them and
  // no drag is recorded.
  EXPECT_EQ(piece.events, (std::vector<std::string>{"down 540,960", "up 540,960"}));
}

TEST_F(WorldPointerTest, TheRendererDrawsCanvasesOverTheCameras) {
  camera_->backgroundColor = engine::Color::black;
  MakeImage("bar", root(), Rect(0, 0, 1080, 100)).color = engine::Color::red;
  auto screen = engine::Renderer::RenderScreenNow();
  ASSERT_NE(screen, nullptr);
  // Pixel rows count from the bottom: row 50 is inside the bar, which covers 0 to 100, and row 500
  // is above it.
  EXPECT_EQ(screen->GetPixel(540, 50), engine::Color::red);
  EXPECT_EQ(screen->GetPixel(540, 500), engine::Color::black);
  // A world-space canvas in front of the camera is drawn by it, under the
  // screen canvases.
  auto& world = MakeCanvas("sign");
  world.SetRenderMode(engine::RenderMode::WorldSpace);
  world.rectTransform().SetSizeDelta(Vector2(200, 200));
  world.rectTransform().SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
  // The sign is 2 units wide at distance 10, so it covers the screen's centre but stays well clear
  // of the bar at the bottom.
  world.rectTransform().SetPosition(Vector3(0, 0, 10));
  MakeImage("face", world.rectTransform(), Rect(0, 0, 200, 200)).color = engine::Color::blue;
  screen = engine::Renderer::RenderScreenNow();
  EXPECT_EQ(screen->GetPixel(540, 960), engine::Color::blue);
  EXPECT_EQ(screen->GetPixel(540, 50), engine::Color::red);
  // A mask of 1 has only bit 0 set, so layer 5, which MakeCanvas assigns, is left out.
  camera_->cullingMask = 1;  // the canvas stands on layer 5 ("UI")
  screen = engine::Renderer::RenderScreenNow();
  EXPECT_EQ(screen->GetPixel(540, 960), engine::Color::black);

  // The target is a tenth of the screen on each side, so pixel (50, 5) matches (500, 50) there,
  // inside the bar.
  auto alone = engine::RenderTexture::Create(108, 192);
  EXPECT_TRUE(engine::Renderer::RenderCanvas(*canvas_, *alone));
  EXPECT_EQ(alone->GetPixel(50, 5), engine::Color::red);
}

}  // namespace
