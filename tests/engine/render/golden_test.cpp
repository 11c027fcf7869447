/*
 * Draws fixed scenes with Raster into small render textures and compares them with stored PNGs,
 * each under its own name. The last test turns on the comparison itself: it stores an image in a
 * temporary directory, alters single pixels and checks which changes are accepted. It changes the
 * environment variable that MatchesGolden reads, so it saves the outer value first and puts it
 * back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/raster.h"
#include "tests/engine/render/golden.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::Raster;
using engine::Rect;
using engine::RenderTexture;
using engine::Texture2D;
using engine::Vector3;
using render_testing::MatchesGolden;

// The order of the fills matters, since the translucent ones blend with what lies below: the blue
// square overlaps the red one over 20..40 on both axes.
TEST(Golden, RectanglesWithAlpha) {
  auto rt = RenderTexture::Create(64, 64);
  Raster raster(*rt);
  raster.Clear(Color(0.1f, 0.1f, 0.15f, 1));
  raster.FillRect(Rect(4, 4, 36, 36), Color(1, 0.2f, 0.2f, 1));
  raster.FillRect(Rect(20, 20, 36, 36), Color(0.2f, 0.4f, 1, 0.5f));
  raster.FillRect(Rect(12, 30, 44, 10), Color(1, 1, 1, 0.25f));
  raster.FillRect(Rect(30.5f, 2.5f, 7, 60), Color(0.2f, 1, 0.3f, 0.75f));
  EXPECT_TRUE(MatchesGolden("rects_alpha", *rt));
}

// 16x16: a diagonal gradient with a transparent disc in the middle.
std::shared_ptr<Texture2D> Badge() {
  auto t = Texture2D::Create(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // 7.5 is the middle of the indices 0..15, so the disc is symmetric. In row 7, x=4 gives
      // 12.25 + 0.25 = 12.5, below 16 and clear; x=3 gives 20.5 and stays opaque.
      const float dx = x - 7.5f, dy = y - 7.5f;
      const float alpha = dx * dx + dy * dy < 16.0f ? 0.0f : 1.0f;
      t->SetPixel(x, y, Color(x / 15.0f, y / 15.0f, 1.0f - x / 15.0f, alpha));
    }
  return t;
}

TEST(Golden, SpriteScaledWithTint) {
  auto sprite = engine::Sprite::FromTexture(Badge());
  auto rt = RenderTexture::Create(64, 64);
  Raster raster(*rt);
  raster.Clear(Color(0.9f, 0.9f, 0.85f, 1));
  raster.DrawSprite(Rect(2, 2, 40, 40), *sprite, Color::white);
  raster.DrawSprite(Rect(30, 20, 32, 42), *sprite, Color(1, 0.6f, 0.2f, 0.7f));
  // Drawn at the badge's own 16x16 size, unlike the two enlarged ones above.
  raster.DrawSprite(Rect(4, 46, 16, 16), *sprite, Color::white, engine::FilterMode::Point);
  EXPECT_TRUE(MatchesGolden("sprite_tint", *rt));
}

TEST(Golden, TextInTwoAlignments) {
  auto loaded = engine::Font::Default();
  // Stops the test here, before the result is dereferenced.
  ASSERT_TRUE(loaded.ok()) << loaded.error().FullText();
  std::shared_ptr<engine::Font> font = *loaded;
  auto rt = RenderTexture::Create(128, 64);
  Raster raster(*rt);
  raster.Clear(Color(0.15f, 0.2f, 0.3f, 1));
  engine::TextSettings s;
  s.fontSize = 14;
  s.alignment = engine::TextAnchor::UpperLeft;
  raster.DrawText("Marrakech 12", Rect(4, 4, 120, 56), *font, s, Color::white);
  // Same text and rectangle as before; only size, alignment and colour change.
  s.fontSize = 16;
  s.alignment = engine::TextAnchor::LowerRight;
  raster.DrawText("Marrakech 12", Rect(4, 4, 120, 56), *font, s, Color(1, 0.8f, 0.2f, 1));
  EXPECT_TRUE(MatchesGolden("text_alignments", *rt));
}

TEST(Golden, OverlappingDepthTestedTriangles) {
  auto rt = RenderTexture::Create(64, 64);
  Raster raster(*rt);
  raster.Clear(Color::black);
  // They cross in depth: each is in front over part of the overlap.
  raster.DrawTriangle(Vector3(4, 8, 0.2f), Vector3(60, 16, 0.8f), Vector3(20, 60, 0.2f),
                      Color(0.9f, 0.3f, 0.2f, 1));
  raster.DrawTriangle(Vector3(8, 40, 0.7f), Vector3(56, 4, 0.3f), Vector3(58, 58, 0.3f),
                      Color(0.2f, 0.5f, 0.9f, 1));
  // Lies at depth 0.5 along its whole length, so it shows only where no triangle is nearer.
  raster.DrawLine(Vector3(0, 32, 0.5f), Vector3(64, 32, 0.5f), 3.0f, Color(1, 1, 0.3f, 1));
  EXPECT_TRUE(MatchesGolden("depth_triangles", *rt));
}

TEST(Golden, ComparesWithinToleranceAndWritesTheActualImageOnFailure) {
  testing_support::TempDir dir;
  render_testing::GoldenOptions options;
  options.directory = dir.path();
  options.tolerance = 2;
  options.maxDifferingFraction = 0.01;  // 1 pixel of 100

  auto image = RenderTexture::Create(10, 10);
  Raster(*image).Clear(Color(0.5f, 0.5f, 0.5f, 1));
  const char* outer = std::getenv("TRAILHUNT_UPDATE_GOLDEN");
  const bool hadOuter = outer != nullptr;
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string outerValue = hadOuter ? outer : "";
  ::setenv("TRAILHUNT_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(MatchesGolden("gray", *image, options));
  ::unsetenv("TRAILHUNT_UPDATE_GOLDEN");
  // The comparisons below need this file, so the test cannot go on without it.
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "gray.png"));

  // Gives the red byte of pixel i by reference, so that the edits below change the image in place.
  auto pixel = [&](int i) -> std::uint8_t& { return image->colorBuffer()[i * 4]; };
  pixel(0) += 2;  // within tolerance
  pixel(1) += 3;  // one pixel over: allowed
  EXPECT_TRUE(MatchesGolden("gray", *image, options));
  // The edits add up. Pixel 0 is off by 2 and does not count, pixel 1 alone met the limit of 0.01
  // * 100 = 1, and pixel 2 makes two. The first counted is therefore index 1, x=1 y=0.
  pixel(2) -= 3;  // two pixels over: too many
  auto result = MatchesGolden("gray", *image, options);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("2 of 100 pixels differ by more than 2 (worst 3, first at x=1 y=0)"),
            std::string::npos)
      << message;
  // 9 is the length of the label with its three spaces; the path runs from there to the end of the
  // line.
  const auto start = message.find("actual   ") + 9;
  const std::filesystem::path actual = message.substr(start, message.find('\n', start) - start);
  EXPECT_EQ(actual.filename(), "gray.actual.png");
  EXPECT_TRUE(std::filesystem::exists(actual)) << actual;
  // The actual image lands beside the test program, not in the temporary directory, so it has to
  // be removed by hand.
  std::filesystem::remove(actual);

  auto wrongSize = RenderTexture::Create(10, 11);
  EXPECT_FALSE(MatchesGolden("gray", *wrongSize, options));
  auto missing = MatchesGolden("absent", *image, options);
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("no expected image"), std::string::npos);
  std::filesystem::remove(actual.parent_path() / "absent.actual.png");
  // Written again by the comparison with the wrong size.
  std::filesystem::remove(actual.parent_path() / "gray.actual.png");
  if (hadOuter) ::setenv("TRAILHUNT_UPDATE_GOLDEN", outerValue.c_str(), 1);
}

}  // namespace
