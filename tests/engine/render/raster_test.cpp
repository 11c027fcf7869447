/*
 * Checks the pixels and depths that Raster leaves behind after fills, textures, sprites, lines and
 * triangles, mostly as exact bytes. The tests make small targets, draw into them, and read back
 * single pixels with At or the size of an area with Count. The expected numbers can be worked out
 * by hand from one rule: a pixel belongs to a shape when its centre, at x + 0.5 and y + 0.5, lies
 * inside. Smaller depth is nearer, and a cleared render texture holds depth 1.0.
 */
#include "engine/render/raster.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using engine::Color;
using engine::DepthMode;
using engine::FilterMode;
using engine::Raster;
using engine::Rect;
using engine::RenderTexture;
using engine::Texture2D;
using engine::Vector3;
using Px = std::array<int, 4>;

// Rows follow one another with four bytes a pixel: x=2 y=1 in a target 4 wide starts at byte (4 +
// 2) * 4 = 24. Nothing checks the range, so callers must stay inside the target. The bytes widen
// to int, which lets a test use -1 as a value no pixel can have.
Px At(const RenderTexture& rt, int x, int y) {
  const auto* p = &rt.colorBuffer()[(static_cast<std::size_t>(y) * rt.width() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Counts exact matches in all four channels, so a pixel off by one in alpha alone is left out.
int Count(const RenderTexture& rt, const Px& value) {
  int n = 0;
  for (int y = 0; y < rt.height(); ++y)
    for (int x = 0; x < rt.width(); ++x) n += At(rt, x, y) == value;
  return n;
}

// The expected alpha is s + d * (1 - s), and the colour is the alpha-weighted mix divided by that
// result. Without the division, drawing over a transparent target would darken the source colour.
TEST(Raster, BlendsStraightAlphaSourceOver) {
  struct Case {
    const char* label;
    Color dest, src;
    Px expected;
  };
  // In bytes, 0.5 is 128. Half over half gives alpha 128 + 128 * 127 / 255 = 191.75, so 192; red
  // is 128 / 191.75 of 255, about 170, and blue takes the remaining 85.
  const Case cases[] = {
      {"opaque source replaces", Color(0, 0, 1, 1), Color(1, 0, 0, 1), {255, 0, 0, 255}},
      {"half over opaque", Color(0, 0, 1, 1), Color(1, 0, 0, 0.5f), {128, 0, 127, 255}},
      {"quarter over white", Color(1, 1, 1, 1), Color(0, 0, 0, 0.25f), {191, 191, 191, 255}},
      {"clear source keeps", Color(0.2f, 0.4f, 0.6f, 1), Color(1, 1, 1, 0), {51, 102, 153, 255}},
      {"over transparent keeps source colour",
       Color(0, 0, 0, 0),
       Color(1, 0.5f, 0, 0.5f),
       {255, 128, 0, 128}},
      {"half over half", Color(0, 0, 1, 0.5f), Color(1, 0, 0, 0.5f), {170, 0, 85, 192}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto rt = RenderTexture::Create(4, 4);
    Raster raster(*rt);
    raster.Clear(c.dest);
    raster.FillRect(Rect(0, 0, 4, 4), c.src);
    EXPECT_EQ(At(*rt, 2, 2), c.expected);
  }
}

TEST(Raster, RectsCoverPixelsWhoseCentresLieInside) {
  auto rt = RenderTexture::Create(10, 10);
  Raster raster(*rt);
  raster.Clear(Color::clear);
  raster.FillRect(Rect(1.4f, 2.6f, 3.0f, 2.0f), Color::white);  // centres x 1.5..3.5, y 3.5..4.5
  const Px white{255, 255, 255, 255};
  EXPECT_EQ(Count(*rt, white), 6);
  EXPECT_EQ(At(*rt, 1, 3), white);
  EXPECT_EQ(At(*rt, 3, 4), white);
  // Its centre x of 4.5 lies past the right edge at 4.4; in the next check the centre y of 2.5
  // lies below the edge at 2.6.
  EXPECT_NE(At(*rt, 4, 4), white);
  EXPECT_NE(At(*rt, 1, 2), white);
  // Abutting rects share no pixel, so a translucent seam is never doubled.
  raster.Clear(Color::black);
  // The edge at 5.3 falls between the centres 4.5 and 5.5, so this fill takes columns 0..4 and the
  // next one 5..9. A column in both would be blended twice and come out brighter than 128, and a
  // column in neither would stay black; either way the count would drop below 100.
  raster.FillRect(Rect(0, 0, 5.3f, 10), Color(1, 1, 1, 0.5f));
  raster.FillRect(Rect(5.3f, 0, 4.7f, 10), Color(1, 1, 1, 0.5f));
  EXPECT_EQ(Count(*rt, Px{128, 128, 128, 255}), 100);
}

TEST(Raster, ClipRectLimitsEveryPrimitive) {
  auto rt = RenderTexture::Create(16, 16);
  auto tex = Texture2D::Create(2, 2);
  tex->SetPixels(std::vector<Color>(4, Color::green));
  Raster raster(*rt);
  raster.Clear(Color::black);
  raster.SetClipRect(Rect(4, 4, 8, 4));
  EXPECT_EQ(raster.clipRect(), Rect(4, 4, 8, 4));
  // Covers the whole target, but only the clip's 8 * 4 = 32 pixels may change.
  raster.FillRect(Rect(0, 0, 16, 16), Color::red);
  EXPECT_EQ(Count(*rt, Px{255, 0, 0, 255}), 32);
  raster.DrawTexture(Rect(0, 0, 16, 16), *tex, Rect(0, 0, 1, 1), Color::white);
  raster.DrawTriangle(Vector3(-10, -10, 0), Vector3(40, -10, 0), Vector3(0, 40, 0), Color::blue);
  EXPECT_EQ(Count(*rt, Px{0, 0, 255, 255}), 32);
  // One pixel left of the clip, and below it one just past the opposite corner. Both are still
  // black from the clear, so none of the three draws has leaked there.
  EXPECT_EQ(At(*rt, 3, 4), (Px{0, 0, 0, 255}));
  EXPECT_EQ(At(*rt, 12, 8), (Px{0, 0, 0, 255}));

  raster.SetClipRect(Rect(20, 20, 5, 5));  // outside the target: clips all
  raster.FillRect(Rect(0, 0, 16, 16), Color::white);
  EXPECT_EQ(Count(*rt, Px{255, 255, 255, 255}), 0);
  raster.ResetClipRect();
  raster.FillRect(Rect(0, 0, 16, 16), Color::white);
  EXPECT_EQ(Count(*rt, Px{255, 255, 255, 255}), 256);
}

// A 4x4 checker of opaque red and transparent pixels inside a green border,
// so a sprite of the inner 2x2 shows whether samples bleed from outside it.
std::shared_ptr<Texture2D> Atlas() {
  auto t = Texture2D::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color::green);
  t->SetPixel(1, 1, Color::red);
  t->SetPixel(2, 2, Color::red);
  // Clear but white, not black: a filter that ignored alpha would mix white into the red, and the
  // check for green would catch it.
  t->SetPixel(2, 1, Color(1, 1, 1, 0));
  t->SetPixel(1, 2, Color(1, 1, 1, 0));
  return t;
}

TEST(Raster, ScalesSpritesWithTintWithoutBleedingFromTheAtlas) {
  auto atlas = Atlas();
  auto sprite = engine::Sprite::Create(atlas, Rect(1, 1, 2, 2));
  auto rt = RenderTexture::Create(8, 8);
  Raster raster(*rt);
  // Bilinear sampling is the harder case, since near the sprite's edge it could reach the green
  // border.
  for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
    SCOPED_TRACE(static_cast<int>(filter));
    raster.Clear(Color::black);
    raster.DrawSprite(Rect(0, 0, 8, 8), *sprite, Color(1, 1, 1, 1), filter);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(At(*rt, x, y)[1], 0) << x << "," << y;  // no green
    // Each texel covers 4x4 pixels here. This centre falls 0.125 texels into the sprite, before
    // the first texel's own centre, so even the bilinear filter has to give pure red.
    EXPECT_EQ(At(*rt, 0, 0), (Px{255, 0, 0, 255}));  // bottom-left texel at the corner
    EXPECT_EQ(At(*rt, 7, 0), (Px{0, 0, 0, 255}));    // transparent texel shows the black
  }
  raster.Clear(Color::white);
  // The tint halves red to 128 and alpha to 128. Over white that leaves 128 * 128 / 255, about 64,
  // plus 127 for red, and 127 alone for green and blue.
  raster.DrawSprite(Rect(0, 0, 8, 8), *sprite, Color(0.5f, 1, 1, 0.5f), FilterMode::Point);
  EXPECT_EQ(At(*rt, 1, 1), (Px{191, 127, 127, 255}));  // (128, 0, 0) at half over white
}

TEST(Raster, DrawsAUvRegionAndMirrorsOnNegativeSize) {
  auto tex = Texture2D::Create(2, 1);
  tex->SetPixel(0, 0, Color::red);
  tex->SetPixel(1, 0, Color::blue);
  auto rt = RenderTexture::Create(4, 2);
  Raster raster(*rt);
  raster.Clear(Color::black);
  // The region from u = 0.5 to 1 holds only the right texel, so all 4 * 2 pixels turn blue.
  raster.DrawTexture(Rect(0, 0, 4, 2), *tex, Rect(0.5f, 0, 0.5f, 1), Color::white,
                     FilterMode::Point);
  EXPECT_EQ(Count(*rt, Px{0, 0, 255, 255}), 8);
  // Starts at x=4 and runs back to 0, so u = 0, the red texel, ends up on the right.
  raster.DrawTexture(Rect(4, 0, -4, 2), *tex, Rect(0, 0, 1, 1), Color::white, FilterMode::Point);
  EXPECT_EQ(At(*rt, 0, 0), (Px{0, 0, 255, 255}));
  EXPECT_EQ(At(*rt, 3, 1), (Px{255, 0, 0, 255}));
}

TEST(Raster, DepthTestKeepsTheNearestTriangleWhateverTheOrder) {
  const Vector3 far[3] = {{0, 0, 0.8f}, {16, 0, 0.8f}, {0, 16, 0.8f}};
  const Vector3 near[3] = {{4, 4, 0.2f}, {16, 4, 0.2f}, {4, 16, 0.2f}};
  // Drawing far first would pass even without a depth test, by plain overpainting; near first
  // passes only if the later, farther triangle is rejected.
  for (bool nearFirst : {false, true}) {
    SCOPED_TRACE(nearFirst ? "near first" : "far first");
    auto rt = RenderTexture::Create(16, 16);
    Raster raster(*rt);
    raster.Clear(Color::black);
    auto drawNear = [&] { raster.DrawTriangle(near[0], near[1], near[2], Color::blue); };
    auto drawFar = [&] { raster.DrawTriangle(far[0], far[1], far[2], Color::red); };
    if (nearFirst) {
      drawNear();
      drawFar();
    } else {
      drawFar();
      drawNear();
    }
    // The centres add up to 12.5 + 6.5 = 19: beyond the far triangle's slanted edge at x + y = 16,
    // but inside the near one's at 20.
    EXPECT_EQ(At(*rt, 12, 6), (Px{0, 0, 255, 255}));  // near only
    EXPECT_EQ(At(*rt, 1, 1), (Px{255, 0, 0, 255}));   // far only
    EXPECT_EQ(At(*rt, 6, 6), (Px{0, 0, 255, 255}));   // both: near wins
    EXPECT_NEAR(rt->GetDepth(6, 6), 0.2f, 1e-6f);
    EXPECT_NEAR(rt->GetDepth(1, 1), 0.8f, 1e-6f);
    EXPECT_EQ(rt->GetDepth(15, 15), 1.0f);  // neither: still cleared
  }
}

TEST(Raster, DepthModesAndInterpolatedDepth) {
  auto rt = RenderTexture::Create(8, 8);
  Raster raster(*rt);
  raster.Clear(Color::black);
  // Depth from 0 at x=0 to 1 at x=8, across the whole target.
  const Vector3 a(0, 0, 0), b(8, 0, 1), c(0, 16, 0), d(8, 16, 1);
  // The two triangles split a quad of 8x16 along its diagonal. Its upper half lies above the
  // target.
  raster.DrawTriangle(a, b, d, Color::red);
  raster.DrawTriangle(a, d, c, Color::red);
  // Depth is taken at the pixel's centre, x = 3.5, hence 3.5 / 8 and not 3 / 8.
  EXPECT_NEAR(rt->GetDepth(3, 4), 3.5f / 8, 1e-5f);
  // Behind, without the test: draws, and leaves depth alone without write.
  raster.DrawTriangle(Vector3(0, 0, 0.9f), Vector3(8, 0, 0.9f), Vector3(0, 8, 0.9f), Color::green,
                      DepthMode{false, false});
  EXPECT_EQ(At(*rt, 1, 1), (Px{0, 255, 0, 255}));
  // Still the 0.1875 of the first triangles, not 0.9. The next draw relies on this value to be
  // hidden.
  EXPECT_NEAR(rt->GetDepth(1, 1), 1.5f / 8, 1e-5f);
  // Behind, with the test: hidden.
  raster.DrawTriangle(Vector3(0, 0, 0.9f), Vector3(8, 0, 0.9f), Vector3(0, 8, 0.9f), Color::blue);
  EXPECT_EQ(At(*rt, 1, 1), (Px{0, 255, 0, 255}));
  // Degenerate and non-finite triangles draw nothing.
  raster.Clear(Color::black);
  // All three points lie on the line y = x, so the area is zero. At depth 0 nothing could hide
  // these triangles, so only their rejection keeps white out.
  raster.DrawTriangle(Vector3(0, 0, 0), Vector3(4, 4, 0), Vector3(8, 8, 0), Color::white);
  raster.DrawTriangle(Vector3(0, 0, 0), Vector3(NAN, 4, 0), Vector3(8, 0, 0), Color::white);
  EXPECT_EQ(Count(*rt, Px{255, 255, 255, 255}), 0);
}

TEST(Raster, TrianglesSharingAnEdgeBlendItOnce) {
  auto rt = RenderTexture::Create(8, 8, false);
  Raster raster(*rt);
  raster.Clear(Color::black);
  const Color half(1, 1, 1, 0.5f);
  // The shared diagonal runs exactly through the centres of the 8 pixels with x = y. Each must go
  // to one triangle only: drawn twice it would be brighter than 128, drawn by neither it would
  // stay black, and the count would miss 64.
  raster.DrawTriangle(Vector3(0, 0, 0), Vector3(8, 0, 0), Vector3(8, 8, 0), half);
  raster.DrawTriangle(Vector3(0, 0, 0), Vector3(8, 8, 0), Vector3(0, 8, 0), half);
  EXPECT_EQ(Count(*rt, Px{128, 128, 128, 255}), 64);
}

TEST(Raster, ThickLinesCoverTheirWidthWithDepth) {
  auto rt = RenderTexture::Create(20, 10);
  Raster raster(*rt);
  raster.Clear(Color::black);
  raster.DrawLine(Vector3(2, 5, 0.5f), Vector3(18, 5, 0.5f), 4.0f, Color::yellow);
  // Read back from the target, so that the checks below need not assume the exact bytes of this
  // colour.
  const Px yellow = At(*rt, 10, 5);
  EXPECT_EQ(yellow[0], 255);
  // The width of 4 spreads evenly about y = 5, from 3 to 7, and the ends are cut flat at x = 2 and
  // x = 18.
  EXPECT_EQ(Count(*rt, yellow), 16 * 4);  // x 2..17, y 3..6
  EXPECT_NE(At(*rt, 10, 7), yellow);
  EXPECT_NEAR(rt->GetDepth(10, 4), 0.5f, 1e-6f);
  // A nearer line across it wins; a farther one is hidden.
  raster.DrawLine(Vector3(10, 0, 0.9f), Vector3(10, 10, 0.9f), 2.0f, Color::red);
  // The red line covers columns 9 and 10. In row 5 it lies behind the yellow at 0.5 and is hidden;
  // in row 1 there is no yellow, so it shows.
  EXPECT_EQ(At(*rt, 9, 5), yellow);
  EXPECT_EQ(At(*rt, 9, 1), (Px{255, 0, 0, 255}));
  raster.DrawLine(Vector3(10, 0, 0.1f), Vector3(10, 10, 0.1f), 2.0f, Color::blue);
  EXPECT_EQ(At(*rt, 9, 5), (Px{0, 0, 255, 255}));
  // Without a length there is no direction to widen the line across, so nothing may be drawn.
  raster.DrawLine(Vector3(3, 3, 0), Vector3(3, 3, 0), 5.0f, Color::white);  // no length
  EXPECT_EQ(Count(*rt, Px{255, 255, 255, 255}), 0);
}

TEST(Raster, DrawsIntoATextureToo) {
  auto tex = Texture2D::Create(4, 4);
  Raster raster(*tex);
  raster.Clear(Color::white);
  // A depth of 5 lies beyond the 1.0 that a cleared render texture holds, yet the triangle must
  // appear: depth does not hide anything when the target is a plain texture.
  raster.DrawTriangle(Vector3(0, 0, 5), Vector3(4, 0, 5), Vector3(0, 4, 5), Color::red);
  EXPECT_EQ(tex->GetPixel(0, 0), Color::red);
  EXPECT_EQ(tex->GetPixel(3, 3), Color::white);
}

}  // namespace

namespace {

TEST(Raster, SeesTextureChangesMadeAfterAnEarlierDraw) {
  auto tex = Texture2D::Create(2, 2);
  tex->SetPixels(std::vector<Color>(4, Color::red));
  auto rt = RenderTexture::Create(4, 4);
  Raster raster(*rt);
  raster.DrawTexture(Rect(0, 0, 4, 4), *tex, Rect(0, 0, 1, 1), Color::white);
  EXPECT_EQ(At(*rt, 1, 1), (Px{255, 0, 0, 255}));

  // The same Raster goes on drawing, so pixels it might have kept from the first draw would show
  // here as red.
  tex->SetPixel(0, 0, Color::blue);
  raster.DrawTexture(Rect(0, 0, 4, 4), *tex, Rect(0, 0, 1, 1), Color::white);
  EXPECT_EQ(At(*rt, 0, 0), (Px{0, 0, 255, 255}));

  // A texture drawn into is a source with its new pixels.
  Raster(*tex).FillRect(Rect(0, 0, 2, 2), Color::green);
  // Here the change came through another Raster rather than SetPixel, and it must be seen as well.
  raster.DrawTexture(Rect(0, 0, 4, 4), *tex, Rect(0, 0, 1, 1), Color::white);
  EXPECT_EQ(At(*rt, 0, 0), (Px{0, 255, 0, 255}));
}

TEST(Raster, WideAndNarrowSpansBlendAlike) {
  // Spans of every length up to 11 pixels, over opaque and translucent
  // destinations, with and without a tint: every pixel must come out the same.
  auto tex = Texture2D::Create(3, 1);
  // With three equal texels the filter has nothing to vary, so any difference between pixels comes
  // from the length of the span.
  tex->SetPixels(std::vector<Color>(3, Color(0.8f, 0.4f, 0.2f, 0.6f)));
  for (const Color dest : {Color(0, 0, 1, 1), Color(0, 0, 1, 0.5f)}) {
    for (const Color tint : {Color::white, Color(0.5f, 1, 1, 0.8f)}) {
      Px reference{-1, -1, -1, -1};
      for (int width = 1; width <= 11; ++width) {
        SCOPED_TRACE(testing::Message()
                     << "dest a=" << dest.a << " tint r=" << tint.r << " width " << width);
        auto rt = RenderTexture::Create(12, 1);
        Raster raster(*rt);
        raster.Clear(dest);
        raster.DrawTexture(Rect(0, 0, static_cast<float>(width), 1), *tex, Rect(0, 0, 1, 1), tint);
        // -1 marks the reference as not yet taken. The span of width 1 sets it, and the longer
        // spans with the same destination and tint must match it.
        if (reference[0] < 0) reference = At(*rt, 0, 0);
        for (int x = 0; x < width; ++x) EXPECT_EQ(At(*rt, x, 0), reference) << "x " << x;
        // Column 11 is never drawn, as the target is 12 wide and the widest span ends at column
        // 10.
        EXPECT_EQ(At(*rt, width, 0), At(*rt, 11, 0));  // past the span: untouched
      }
    }
  }
}

}  // namespace

namespace {

TEST(Raster, FarOffAndDegenerateInputsAreClippedSafely) {
  auto rt = RenderTexture::Create(8, 8);
  auto tex = Texture2D::Create(2, 2);
  tex->SetPixels(std::vector<Color>(4, Color::white));
  auto loaded = engine::Font::Default();
  ASSERT_TRUE(loaded.ok()) << loaded.error().FullText();
  std::shared_ptr<engine::Font> font = *loaded;
  Raster raster(*rt);
  raster.Clear(Color::black);
  const float huge = 1e30f;
  // 1e30 does not fit in an integer, so the edges must be cut to the target before they become
  // pixel indices.
  raster.FillRect(Rect(-huge, -huge, 2 * huge, 2 * huge), Color::red);
  EXPECT_EQ(Count(*rt, Px{255, 0, 0, 255}), 64);
  // Products of two such coordinates reach 1e60, past the range of float, and still the triangle
  // has to fill all 64 pixels.
  raster.DrawTriangle(Vector3(-huge, -huge, 0), Vector3(huge, -huge, 0), Vector3(0, huge, 0),
                      Color::blue);
  EXPECT_EQ(Count(*rt, Px{0, 0, 255, 255}), 64);
  raster.DrawTexture(Rect(-huge, 0, 2 * huge, 8), *tex, Rect(0, 0, 1, 1), Color::green);
  // The reciprocal of a width of 1e-40 overflows float. For this draw and its neighbours no pixel
  // is checked on its own; the test requires that they return.
  raster.DrawTexture(Rect(0, 0, 1e-40f, 8), *tex, Rect(0, 0, 1, 1), Color::green);
  raster.DrawTexture(Rect(0, 0, 8, 8), *tex, Rect(0, 0, huge, huge), Color::green);
  raster.DrawText("Fes", Rect(huge, huge, 100, 100), *font, engine::TextSettings{}, Color::white);
  raster.DrawLine(Vector3(-huge, 4, 0), Vector3(huge, 4, 0), 2.0f, Color::white);
  // The line is 2 thick about y = 4 and so covers rows 3 and 4.
  EXPECT_EQ(At(*rt, 4, 4), (Px{255, 255, 255, 255}));
}

}  // namespace

namespace {

TEST(Raster, TexturedTrianglesMapLikeATexturedQuadInEitherWinding) {
  auto tex = Texture2D::Create(2, 2);
  tex->SetPixel(0, 0, Color::red);
  tex->SetPixel(1, 0, Color::green);
  tex->SetPixel(0, 1, Color::blue);
  tex->SetPixel(1, 1, Color::white);
  for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
    SCOPED_TRACE(static_cast<int>(filter));
    auto quad = RenderTexture::Create(8, 8);
    // Serves as the reference for the triangles, which give u and v as position / 8 at their
    // corners and so describe the same mapping.
    Raster(*quad).DrawTexture(Rect(0, 0, 8, 8), *tex, Rect(0, 0, 1, 1), Color::white, filter);
    auto tris = RenderTexture::Create(8, 8);
    Raster raster(*tris);
    using engine::Vector2;
    // Counter-clockwise, then clockwise.
    raster.DrawTexturedTriangle(Vector3(0, 0, 0), Vector3(8, 0, 0), Vector3(8, 8, 0), Vector2(0, 0),
                                Vector2(1, 0), Vector2(1, 1), *tex, Color::white, filter);
    raster.DrawTexturedTriangle(Vector3(0, 0, 0), Vector3(0, 8, 0), Vector3(8, 8, 0), Vector2(0, 0),
                                Vector2(0, 1), Vector2(1, 1), *tex, Color::white, filter);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const Px q = At(*quad, x, y), t = At(*tris, x, y);
        // One step of difference is allowed, since the two paths may round the interpolated
        // coordinates differently.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(t[k], q[k], 1) << x << "," << y;
      }
  }
}

TEST(Raster, TransparentTexelsOfATexturedTriangleHideNothing) {
  auto tex = Texture2D::Create(2, 1);
  tex->SetPixel(0, 0, Color::blue);
  tex->SetPixel(1, 0, Color::clear);  // right half clear
  auto rt = RenderTexture::Create(8, 8);
  Raster raster(*rt);
  raster.Clear(Color::black);
  using engine::Vector2;
  const Vector3 a(0, 0, 0.1f), b(8, 0, 0.1f), c(8, 8, 0.1f), d(0, 8, 0.1f);
  raster.DrawTexturedTriangle(a, b, c, Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), *tex,
                              Color::white, FilterMode::Point);
  raster.DrawTexturedTriangle(a, c, d, Vector2(0, 0), Vector2(1, 1), Vector2(0, 1), *tex,
                              Color::white, FilterMode::Point);
  EXPECT_NEAR(rt->GetDepth(1, 4), 0.1f, 1e-6f);
  // Here u is 6.5 / 8 = 0.8125, in the clear texel, and depth keeps its cleared value. If clear
  // texels wrote 0.1, the red triangle at 0.5 would be rejected there and leave a black hole.
  EXPECT_EQ(rt->GetDepth(6, 4), 1.0f);
  // Behind it: hidden by the blue half, seen through the clear half.
  raster.DrawTriangle(Vector3(-8, -8, 0.5f), Vector3(24, -8, 0.5f), Vector3(8, 24, 0.5f),
                      Color::red);
  EXPECT_EQ(At(*rt, 1, 4), (Px{0, 0, 255, 255}));
  EXPECT_EQ(At(*rt, 6, 4), (Px{255, 0, 0, 255}));
}

}  // namespace
