// A camera's world shown on the interface through a view: the picture above
// the canvases beneath, and presses through the view to that world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/camera_view.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Camera;
using engine::CameraView;
using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

constexpr int kTableLayer = 8;

// The cube's red, whatever the light does to its face.
bool Reddish(Color c) {
  return c.r > 0.5f && c.g < 0.05f && c.b < 0.05f;
}

class Presses : public engine::Component, public engine::ColliderPointerHandler {
 public:
  std::vector<std::string> events;
  void OnColliderDown(engine::PointerEventData&) override { events.push_back("down"); }
  void OnColliderDrag(engine::PointerEventData&) override { events.push_back("drag"); }
  void OnColliderUp(engine::PointerEventData&) override { events.push_back("up"); }
};

// A page of the "game" (a full-screen green button) under a canvas sorted
// above it, whose view shows the upper half of the screen: what a table
// camera on its own layer sees, a red cube in the middle of a blue room.
class CameraViewTest : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    auto& page = MakeImage("Game page", root(), Rect(0, 0, 1080, 1920));
    page.color = Color::green;
    page.gameObject().AddComponent<engine::Button>().onClick.AddListener([this] { ++gameTaps_; });

    GameObject& eye = GameObject::Create("Table Camera");
    eye.transform().SetPosition(Vector3(0, -1000, -10));
    camera_ = &eye.AddComponent<Camera>();
    camera_->cullingMask = 1 << kTableLayer;
    camera_->backgroundColor = Color::blue;

    cube_ = &Cube("Cube", Vector3(0, -1000, 0), Color::red, kTableLayer);
    presses_ = &cube_->AddComponent<Presses>();

    auto& upper = MakeCanvas("Upper", 10);
    view_ = &MakeRect("View", upper.rectTransform(), Rect(0, 960, 1080, 960))
                 .gameObject()
                 .AddComponent<CameraView>();
    view_->camera = camera_;
    Step();
  }

  static GameObject& Cube(const std::string& name, Vector3 at, Color color, int layer) {
    GameObject& cube = GameObject::Create(name);
    cube.SetLayer(layer);
    cube.transform().SetPosition(at);
    auto& renderer = cube.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::Primitive(engine::PrimitiveType::Cube);
    renderer.SetSharedMaterials({engine::Material::Create(color)});
    cube.AddComponent<engine::BoxCollider>();
    return cube;
  }

  // Where the screen shows a point of the table's world.
  Vector2 OnScreen(Vector3 world) {
    const Vector3 pixel = camera_->WorldToScreenPoint(world);
    return view_->CameraToScreen(Vector2(pixel.x, pixel.y));
  }

  Camera* camera_ = nullptr;
  GameObject* cube_ = nullptr;
  Presses* presses_ = nullptr;
  CameraView* view_ = nullptr;
  int gameTaps_ = 0;
};

TEST_F(CameraViewTest, ShowsItsCameraAboveTheCanvasesBeneathAtTheViewsSize) {
  ASSERT_NE(camera_->targetTexture, nullptr);
  EXPECT_EQ(camera_->targetTexture->width(), 1080);
  EXPECT_EQ(camera_->targetTexture->height(), 960);
  EXPECT_EQ(CameraView::Showing(*camera_), view_);

  auto screen = engine::Renderer::RenderScreenNow();
  const Vector2 centre = OnScreen(Vector3(0, -1000, 0));
  EXPECT_NEAR(centre.x, 540, 0.5f);
  EXPECT_NEAR(centre.y, 1440, 0.5f);
  EXPECT_TRUE(Reddish(screen->GetPixel(540, 1440)));
  EXPECT_EQ(screen->GetPixel(60, 1860), Color::blue);
  EXPECT_EQ(screen->GetPixel(540, 480), Color::green) << "the game's page shows below the view";

  // A smaller screen: the view, and with it the picture, shrink.
  ASSERT_TRUE(engine::Screen::SetResolution(540, 960));
  Step();
  EXPECT_EQ(camera_->targetTexture->width(), 540);
  EXPECT_EQ(camera_->targetTexture->height(), 480);
  screen = engine::Renderer::RenderScreenNow();
  EXPECT_TRUE(Reddish(screen->GetPixel(270, 720)));

  view_->gameObject().SetActive(false);
  EXPECT_EQ(CameraView::Showing(*camera_), nullptr);
}

TEST_F(CameraViewTest, APressOnTheViewReachesTheCollidersItsCameraSeesAndNothingBeneath) {
  const Vector2 cube = OnScreen(Vector3(0, -1000, 0));
  engine::InputDriver::PressFinger(0, cube);
  Step(2);
  engine::InputDriver::MoveFinger(0, cube + Vector2(300, 0));
  Step();
  engine::InputDriver::ReleaseFinger(0);
  Step();
  EXPECT_EQ(presses_->events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  EXPECT_EQ(gameTaps_, 0) << "the view covers the game's page";

  // Beside the cube: the press ends on the view; neither the cube nor the page hears it.
  presses_->events.clear();
  Tap(cube + Vector2(400, 300));
  EXPECT_TRUE(presses_->events.empty());
  EXPECT_EQ(gameTaps_, 0);

  // A collider the camera does not draw is not pressed through it, even in front.
  Cube("Unseen", Vector3(0, -1000, -3), Color::white, 0);
  Tap(cube);
  EXPECT_EQ(presses_->events, (std::vector<std::string>{"down", "up"}));

  // Below the view the page takes the tap as before.
  Tap(Vector2(540, 480));
  EXPECT_EQ(gameTaps_, 1);
  EXPECT_FALSE(view_->ScreenToCamera(Vector2(540, 480)).has_value());
}

}  // namespace
