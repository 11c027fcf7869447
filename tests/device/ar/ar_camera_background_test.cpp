/*
 * Checks that a camera shows the AR feed picture while its background component is enabled and its
 * plain colour otherwise. The tests build a camera with a blue background, add the component,
 * render into a small texture and compare single pixels with the picture or with the blue. The
 * picture's name comes from the AR settings, so the failure test configures a name without a file
 * before it adds the component.
 */
#include "device/ar/ar_camera_background.h"

#include <gtest/gtest.h>

#include <cmath>

#include "device/ar/ar_settings.h"
#include "engine/assets/content_folder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "tests/support/phone_fixture.h"

namespace {

using device::ArCameraBackground;
using engine::Camera;
using engine::Color;
using engine::GameObject;

// Adds up the differences of red, green and blue and leaves alpha out. Blue against black gives 1,
// blue against red gives 2.
float ColourDistance(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class ArCameraBackgroundTest : public testing_support::PhoneFixture {
 protected:
  void SetUp() override {
    PhoneFixture::SetUp();
    // The feed picture is read from the content folder of the source tree.
    engine::ContentFolder::SetRoot(testing_support::SourceDir() / "content");
  }

  Camera& NewArCamera() {
    auto& object = GameObject::Create("AR Camera");
    auto& camera = object.AddComponent<Camera>();
    // Plain blue differs clearly from the picture at the places sampled below, so a pixel tells
    // which of the two was drawn.
    camera.backgroundColor = Color(0, 0, 1, 1);
    return camera;
  }

  static std::shared_ptr<engine::RenderTexture> Render(const Camera& camera) {
    auto target = engine::RenderTexture::Create(90, 160);
    engine::Renderer::RenderCamera(camera, target.get());
    return target;
  }
};

TEST_F(ArCameraBackgroundTest, TheCameraShowsTheFeedWhileTheComponentRuns) {
  Camera& camera = NewArCamera();
  auto& background = camera.gameObject().AddComponent<ArCameraBackground>();
  auto feed = ArCameraBackground::FeedTexture();
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(camera.backgroundTexture, feed);

  auto shown = Render(camera);
  // The picture fills the view: sky at the top, road at the bottom middle,
  // each matching the picture at the same place.
  for (auto [u, v] : {std::pair{0.5f, 0.95f}, std::pair{0.5f, 0.05f}, std::pair{0.05f, 0.5f}}) {
    // The fractions are scaled to the 90 by 160 target: (0.05, 0.5) becomes pixel (4, 80). Rows
    // count from the bottom, so v = 0.95 lies in the sky.
    const Color pixel = shown->GetPixel(static_cast<int>(u * 90), static_cast<int>(v * 160));
    // The small tolerance allows for scaling the picture to the target. The second check rules out
    // that the blue passes for the picture.
    EXPECT_LT(ColourDistance(pixel, feed->GetPixelBilinear(u, v)), 0.08f) << u << ", " << v;
    EXPECT_GT(ColourDistance(pixel, camera.backgroundColor), 0.3f) << u << ", " << v;
  }

  // Disabling must clear the texture at once; no frame is run before the check. The pixel at (45,
  // 80) is the middle of the view.
  background.SetEnabled(false);
  EXPECT_EQ(camera.backgroundTexture, nullptr) << "the camera's own background is back";
  const Color plain = Render(camera)->GetPixel(45, 80);
  EXPECT_LT(ColourDistance(plain, camera.backgroundColor), 0.01f);
}

TEST_F(ArCameraBackgroundTest, AMissingPictureIsReportedOnceAndTheCameraKeepsItsColour) {
  device::ArSettings settings;
  settings.cameraFeedImage = "ar/no_such_feed.png";
  device::ArSettings::Configure(settings);
  Camera& camera = NewArCamera();
  camera.gameObject().AddComponent<ArCameraBackground>();
  // Two cameras ask for the same missing picture and three frames pass, yet one error is expected:
  // the report is made neither per camera nor per frame.
  Camera& second = NewArCamera();
  second.gameObject().AddComponent<ArCameraBackground>();
  Step(3);
  EXPECT_EQ(camera.backgroundTexture, nullptr);
  EXPECT_EQ(log_.Texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log_.ContainsSubstring("The AR camera feed could not be loaded: "));
  EXPECT_LT(ColourDistance(Render(camera)->GetPixel(45, 80), camera.backgroundColor), 0.01f);

  settings.cameraFeedImage = "../outside.png";  // never read outside the content folder
  device::ArSettings::Configure(settings);
  EXPECT_EQ(ArCameraBackground::FeedTexture(), nullptr);
}

}  // namespace
