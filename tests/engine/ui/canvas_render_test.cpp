#include <gtest/gtest.h>

#include "engine/math/matrix4x4.h"
#include "engine/render/raster.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "tests/engine/render/golden.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::CanvasRenderer;
using engine::Color;
using engine::Rect;
using engine::RectTransform;
using engine::RenderTexture;
using engine::Vector2;

class CanvasRenderTest : public ui_test::UiFixture {
 protected:
  static std::shared_ptr<RenderTexture> Target(int w, int h) { return RenderTexture::Create(w, h); }
  static void ExpectColor(const RenderTexture& t, int x, int y, Color expected,
                          float tolerance = 0.02f) {
    Color c = t.GetPixel(x, y);
    EXPECT_NEAR(c.r, expected.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(c.g, expected.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(c.b, expected.b, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(c.a, expected.a, tolerance) << "at " << x << "," << y;
  }
  static std::shared_ptr<engine::Sprite> Checker() {
    auto texture = engine::Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        texture->SetPixel(x, y,
                          (x / 2 + y / 2) % 2 ? Color(0.9f, 0.6f, 0.1f) : Color(0.2f, 0.3f, 0.7f));
    texture->filterMode = engine::FilterMode::Point;
    texture->Apply();
    return engine::Sprite::FromTexture(texture);
  }
  engine::Text& Label(RectTransform& parent, const std::string& text, int size, Color color,
                      engine::TextAnchor anchor) {
    RectTransform& rt = MakeRect("Label", parent, Rect(0, 0, 0, 0));
    rt.StretchToParent();
    auto& label = rt.gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = anchor;
    return label;
  }
};

TEST_F(CanvasRenderTest, SignInPageMatchesItsGoldenImage) {
  // A quarter-size phone screen: the canvas scales the 1080x1920 layout.
  ASSERT_TRUE(engine::Screen::SetResolution(270, 480));
  MakeImage("Background", root(), Rect(0, 0, 1080, 1920)).color = Color(0.95f, 0.93f, 0.88f);
  auto& logo = MakeImage("Logo", root(), Rect(340, 1400, 400, 400));
  logo.sprite = Checker();
  Label(MakeRect("Title", root(), Rect(90, 1250, 900, 120)), "Trail Hunt", 96,
        Color(0.1f, 0.1f, 0.1f), engine::TextAnchor::MiddleCenter);

  auto& field_image = MakeImage("Password", root(), Rect(90, 900, 900, 140));
  field_image.color = Color::white;
  auto& field = field_image.gameObject().AddComponent<engine::InputField>();
  RectTransform& field_rt = static_cast<RectTransform&>(field_image.transform());
  field.textComponent =
      &Label(field_rt, "", 72, Color(0.2f, 0.2f, 0.2f), engine::TextAnchor::MiddleLeft);
  static_cast<RectTransform&>(field.textComponent->transform()).SetOffsetMin(Vector2(30, 0));
  field.SetContentType(engine::InputField::ContentType::Password);
  field.SetText("s\xC3\xA9same");

  auto& button_image = MakeImage("SignIn", root(), Rect(90, 600, 900, 160));
  button_image.color = Color(0.1f, 0.45f, 0.3f);
  button_image.gameObject().AddComponent<engine::Button>();
  Label(static_cast<RectTransform&>(button_image.transform()), "Sign in", 72, Color::white,
        engine::TextAnchor::MiddleCenter);

  auto target = Target(270, 480);
  CanvasRenderer::RenderCanvas(*canvas_, *target);
  render_testing::GoldenOptions options;
  options.tolerance = 8;
  options.maxDifferingFraction = 0.01;
  EXPECT_TRUE(render_testing::MatchesGolden("ui/sign_in_page", *target, options));
  // The password is masked on screen: six stars for six letters.
  EXPECT_EQ(field.textComponent->text, "******");
}

TEST_F(CanvasRenderTest, GroupsMasksAndCanvasOrderShapeWhatIsDrawn) {
  ASSERT_TRUE(engine::Screen::SetResolution(108, 192));  // one pixel per 10 units
  // Half-transparent group over a white page.
  MakeImage("page", root(), Rect(0, 0, 1080, 1920)).color = Color::white;
  RectTransform& faded = MakeRect("faded", root(), Rect(0, 0, 500, 500));
  faded.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  MakeImage("black", faded, Rect(0, 0, 500, 500)).color = Color::black;
  // A masked panel whose child reaches past the mask.
  RectTransform& viewport = MakeRect("viewport", root(), Rect(600, 0, 400, 400));
  viewport.gameObject().AddComponent<engine::RectMask2D>();
  MakeImage("row", viewport, Rect(0, 200, 400, 1000)).color = Color::red;
  // A filled bar at 25 %.
  auto& bar = MakeImage("bar", root(), Rect(0, 1000, 1000, 100));
  bar.color = Color::blue;
  bar.type = engine::Image::Type::Filled;
  bar.fillAmount = 0.25f;
  // A second canvas on top, and one underneath.
  auto& top = MakeCanvas("top", 5);
  MakeImage("green", top.rectTransform(), Rect(0, 1500, 200, 200)).color = Color::green;
  auto& under = MakeCanvas("under", -5);
  MakeImage("yellow", under.rectTransform(), Rect(0, 1500, 1080, 200)).color = Color::yellow;

  auto target = Target(108, 192);
  {
    engine::Raster raster(*target);
    raster.Clear(Color(0.5f, 0.5f, 0.5f));
  }
  CanvasRenderer::DrawScreenCanvases(*target);
  ExpectColor(*target, 25, 25, Color(0.5f, 0.5f, 0.5f));  // black at half over white
  ExpectColor(*target, 80, 30, Color::red);               // inside the mask
  ExpectColor(*target, 80, 45, Color::white);             // past the mask's top
  ExpectColor(*target, 20, 105, Color::blue);             // the filled quarter
  ExpectColor(*target, 30, 105, Color::white);            // beyond it
  ExpectColor(*target, 10, 160, Color::green);            // the top canvas
  ExpectColor(*target, 50, 160, Color::white);            // the page hides the lower canvas

  // Hidden pages draw nothing; a target of another size is scaled to fit.
  faded.gameObject().GetComponent<engine::CanvasGroup>()->alpha = 0;
  auto small = Target(54, 96);
  CanvasRenderer::DrawScreenCanvases(*small);
  ExpectColor(*small, 12, 12, Color::white);
  ExpectColor(*small, 40, 15, Color::red);
}

TEST_F(CanvasRenderTest, ButtonsShowWhetherTheyArePressedOrDisabled) {
  ASSERT_TRUE(engine::Screen::SetResolution(108, 192));
  MakeImage("page", root(), Rect(0, 0, 1080, 1920)).color = Color::black;
  auto& image = MakeImage("button", root(), Rect(0, 0, 500, 500));
  auto& button = image.gameObject().AddComponent<engine::Button>();
  button.targetGraphic = &image;
  auto target = Target(108, 192);
  auto drawn = [&] {
    CanvasRenderer::DrawScreenCanvases(*target);
    return target->GetPixel(20, 20);
  };
  Step();
  EXPECT_EQ(drawn(), Color::white);
  engine::InputDriver::PressFinger(0, Vector2(20, 20));  // screen pixels
  Step();
  EXPECT_NEAR(drawn().r, 0.78f, 0.01f);
  engine::InputDriver::ReleaseFinger(0);
  Step();
  EXPECT_EQ(drawn(), Color::white);
  button.interactable = false;
  Step();
  EXPECT_NEAR(drawn().r, 0.39f, 0.01f);  // 0.78 at half alpha over black
}

TEST_F(CanvasRenderTest, RawImageShowsItsUvRect) {
  ASSERT_TRUE(engine::Screen::SetResolution(108, 192));
  auto texture = engine::Texture2D::Create(2, 1);
  texture->SetPixel(0, 0, Color::red);
  texture->SetPixel(1, 0, Color::blue);
  texture->filterMode = engine::FilterMode::Point;
  texture->Apply();
  auto& raw =
      MakeRect("raw", root(), Rect(0, 0, 1080, 1920)).gameObject().AddComponent<engine::RawImage>();
  raw.texture = texture;
  raw.uvRect = Rect(0.5f, 0, 0.5f, 1);  // the right half only
  auto target = Target(108, 192);
  CanvasRenderer::RenderCanvas(*canvas_, *target);
  ExpectColor(*target, 5, 5, Color::blue);
  ExpectColor(*target, 100, 100, Color::blue);
}

// A render texture (what a video player or a camera draws into) is shown as
// it stands when the canvas is drawn, in place of the plain texture.
TEST_F(CanvasRenderTest, RawImageShowsARenderTextureAsItIsWhenDrawn) {
  ASSERT_TRUE(engine::Screen::SetResolution(108, 192));
  auto plain = engine::Texture2D::Create(1, 1);
  plain->SetPixel(0, 0, Color::red);
  plain->Apply();
  auto video = RenderTexture::Create(4, 2, false);
  auto& raw =
      MakeRect("raw", root(), Rect(0, 0, 1080, 1920)).gameObject().AddComponent<engine::RawImage>();
  raw.texture = plain;
  raw.renderTexture = video;
  auto target = Target(108, 192);
  for (Color shown : {Color::green, Color::blue}) {
    engine::Raster(*video).Clear(shown);
    CanvasRenderer::RenderCanvas(*canvas_, *target);
    ExpectColor(*target, 54, 96, shown);
  }
  raw.renderTexture.reset();
  CanvasRenderer::RenderCanvas(*canvas_, *target);
  ExpectColor(*target, 54, 96, Color::red);
}

TEST_F(CanvasRenderTest, WorldCanvasIsProjectedAndDepthTested) {
  // A 2 by 1 world-unit panel 10 units in front of a camera at the origin
  // looking along +z.
  auto& world = MakeCanvas("sign");
  world.SetRenderMode(engine::RenderMode::WorldSpace);
  RectTransform& rt = world.rectTransform();
  rt.SetSizeDelta(Vector2(200, 100));
  rt.SetLocalScale(engine::Vector3(0.01f, 0.01f, 0.01f));
  rt.SetPosition(engine::Vector3(0, 0, 10));
  MakeImage("left", rt, Rect(0, 0, 100, 100)).color = Color::red;
  MakeImage("right", rt, Rect(100, 0, 100, 100)).color = Color::blue;

  const engine::Matrix4x4 view =
      engine::Matrix4x4::Scale(engine::Vector3(1, 1, -1));  // camera at the origin
  const engine::Matrix4x4 vp = engine::Matrix4x4::Perspective(60, 1, 0.1f, 100) * view;
  auto target = Target(200, 200);
  {
    engine::Raster raster(*target);
    raster.Clear(Color::black);
  }
  CanvasRenderer::DrawWorldCanvas(world, *target, vp);
  // The panel spans 2 of the 2 * tan(30°) * 10 = 11.55 units in view: about
  // 35 pixels wide, 17 high, centred.
  ExpectColor(*target, 92, 100, Color::red);
  ExpectColor(*target, 108, 100, Color::blue);
  ExpectColor(*target, 100, 115, Color::black);
  ExpectColor(*target, 75, 100, Color::black);

  // Something nearer already drawn there hides it.
  auto depth = target->depthBuffer();
  std::fill(depth.begin(), depth.end(), 0.5f);
  {
    engine::Raster raster(*target);
    raster.Clear(Color::black);
    std::fill(depth.begin(), depth.end(), 0.5f);
  }
  CanvasRenderer::DrawWorldCanvas(world, *target, vp);
  ExpectColor(*target, 92, 100, Color::black);

  // A world canvas alone fills the target with its rect.
  auto alone = Target(20, 10);
  CanvasRenderer::RenderCanvas(world, *alone);
  ExpectColor(*alone, 2, 5, Color::red);
  ExpectColor(*alone, 17, 5, Color::blue);
  // Screen drawing leaves world canvases to the cameras.
  auto screen = Target(200, 200);
  CanvasRenderer::DrawScreenCanvases(*screen);
  ExpectColor(*screen, 100, 100, Color(0, 0, 0, 0));
}

}  // namespace
