// The whole screen: cameras draw the world, then the interface layer draws
// its canvases on top, through the passes the engine's start-up installs.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class WholeScreen : public testing_support::GameFixture {};

// The tolerance of 0.05 is about 12 steps of a 255-step channel, wide enough for rounding yet far
// too narrow to confuse the red, blue and black used here. Alpha is not compared.
bool Near(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
}

TEST_F(WholeScreen, CanvasesDrawOverTheWorld) {
  engine::Screen::SetResolution(90, 160);
  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.backgroundColor = Color(0, 0, 0, 1);
  cam.transform().SetPosition({0, 0, -5});

  auto& cube = GameObject::Create("cube");
  auto& mesh = cube.AddComponent<engine::MeshRenderer>();
  mesh.mesh = engine::Mesh::Primitive(engine::PrimitiveType::Cube);
  // Red keeps the cube apart from the blue strip and the black background, so one channel is
  // enough to tell which of them reached a pixel.
  mesh.SetSharedMaterials({engine::Material::Create(Color(1, 0, 0, 1))});

  auto& canvas_object = GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas_object.AddComponent<engine::Canvas>();
  auto& bar = GameObject::CreateWith<engine::RectTransform>("Bar");
  bar.transform().SetParent(&canvas_object.transform(), false);
  auto& rect = static_cast<engine::RectTransform&>(bar.transform());
  rect.SetAnchors({0, 0}, {1, 0});  // a strip along the bottom
  // The anchors already span the full width, so the x of 0 adds nothing to it, while the y of 20
  // is the strip's whole height because both anchors sit at y = 0.
  rect.SetSizeDelta({0, 20});
  // Half the height: with a centred pivot the strip then covers y = 0 to 20, which takes in the
  // sample at y = 5 further down.
  rect.SetAnchoredPosition({0, 10});
  bar.AddComponent<engine::Image>().color = Color(0, 0, 1, 1);
  Step();

  auto screen = engine::Renderer::RenderScreenNow();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->width(), 90);
  // The pixel is the exact centre of 90 by 160. The bound is loose because shading may darken the
  // red.
  EXPECT_GT(screen->GetPixel(45, 80).r, 0.3f) << "the cube is in the middle of the view";
  EXPECT_TRUE(Near(screen->GetPixel(45, 5), Color(0, 0, 1, 1)))
      << "the canvas strip is drawn on top";
  EXPECT_TRUE(Near(screen->GetPixel(2, 150), Color(0, 0, 0, 1))) << "the camera's background";
}

TEST_F(WholeScreen, ANewResolutionIsDrawnAtOnce) {
  engine::Screen::SetResolution(90, 160);
  auto& canvas_object = GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas_object.AddComponent<engine::Canvas>();
  auto& bar = GameObject::CreateWith<engine::RectTransform>("Bar");
  bar.transform().SetParent(&canvas_object.transform(), false);
  auto& rect = static_cast<engine::RectTransform&>(bar.transform());
  rect.SetAnchors({0, 0}, {1, 0.5f});  // the lower half
  rect.SetSizeDelta({0, 0});
  bar.AddComponent<engine::Image>().color = Color(0, 0, 1, 1);
  Step();
  // No Step follows the change, so the render call itself has to lay out the canvas for the new
  // size; a layout kept from the last Step would fail the checks below.
  engine::Screen::SetResolution(180, 320);
  auto screen = engine::Renderer::RenderScreenNow();
  ASSERT_EQ(screen->width(), 180);
  // The point lies outside the old 90 by 160 screen, and y = 150 is under the new halfway line at
  // 160. The next check, at y = 170, is just above that line.
  EXPECT_TRUE(Near(screen->GetPixel(170, 150), Color(0, 0, 1, 1)))
      << "the lower half at the new size";
  EXPECT_FALSE(Near(screen->GetPixel(170, 170), Color(0, 0, 1, 1)));
}

}  // namespace
