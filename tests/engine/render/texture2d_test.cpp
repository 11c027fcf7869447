/*
 * Checks pixel storage, PNG and JPEG coding, filtering and copying in Texture2D, then the sprites
 * cut from textures and the configured screen size. Row 0 of a texture is its bottom row, while
 * image files start at the top, so encoding and decoding must each flip the rows. Several tests
 * index the raw RGBA bytes as (y * width + x) * 4 plus the channel, which bypasses the accessors
 * under test.
 */
#include "engine/render/texture2d.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/core/process_state.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Texture2D;
using engine::TextureFormat;

// The default tolerance is half a step of an 8-bit channel, the most that rounding to the nearest
// byte can lose.
void ExpectColor(const Color& actual, const Color& expected, float tolerance = 0.5f / 255) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// A 3x2 texture whose every pixel is distinct, alpha included.
std::shared_ptr<Texture2D> Distinct() {
  auto t = Texture2D::Create(3, 2);
  // Red tells the columns apart, green the rows, and alpha runs from 0.3 to 0.8. All values stay
  // below 1, so nothing is clamped and a lost alpha channel would show.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      t->SetPixel(x, y, Color(x * 0.4f, y * 0.8f, 0.2f, 0.3f + 0.1f * (x + 3 * y)));
  return t;
}

TEST(Texture2D, PngRoundTripKeepsPixelsAndPutsRowZeroAtTheBottomOfTheFile) {
  auto source = Distinct();
  const auto png = source->EncodeToPNG();
  ASSERT_FALSE(png.empty());

  // Other programs read the file top row first: that must be our top row.
  int w = 0, h = 0, n = 0;
  // The final 4 asks stb for four output channels, but n still reports what the file holds, so n
  // == 4 below proves that alpha was written.
  stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_TRUE(raw);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(n, 4);
  // Index 13 is the green of pixel (0, 1), stored as 204. Green is 0 in row 0, so a missing flip
  // cannot pass.
  EXPECT_EQ(raw[1], source->data()[(1 * 3 + 0) * 4 + 1]);  // file row 0 = texture row 1
  EXPECT_EQ(raw[3], source->data()[(1 * 3 + 0) * 4 + 3]);
  stbi_image_free(raw);

  // Starts at 1x1, so the size must come from the file.
  auto loaded = Texture2D::Create(1, 1);
  ASSERT_TRUE(loaded->LoadImage(png));
  EXPECT_EQ(loaded->width(), 3);
  EXPECT_EQ(loaded->height(), 2);
  EXPECT_EQ(loaded->format(), TextureFormat::RGBA32);
  // The comparison runs over the loaded length, so it covers the whole source only because the
  // sizes were checked above.
  EXPECT_TRUE(std::equal(loaded->data().begin(), loaded->data().end(), source->data().begin()));
}

TEST(Texture2D, LoadImageOfBadBytesReturnsFalseAndKeepsTheTexture) {
  auto texture = Distinct();
  // A copy of the bytes, to compare with what the texture holds after each failed load.
  const std::vector<std::uint8_t> before(texture->data().begin(), texture->data().end());
  // A real PNG to cut up: its first 8 bytes are the signature, so the shortened versions look like
  // a PNG and must fail later in decoding.
  auto png = Texture2D::Create(8, 8)->EncodeToPNG();
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},
      {'h', 'e', 'l', 'l', 'o'},
      std::vector<std::uint8_t>(png.begin(), png.begin() + 8),               // signature only
      std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2),  // cut short
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},                                        // JPEG start only
      {'B', 'M', 0, 0, 0, 0},                                                // a BMP: refused
  };
  // One texture goes through all the cases, so both its size and its bytes must survive each
  // refusal.
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(texture->LoadImage(bad[i]));
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), texture->data().begin()));
  }
  auto decoded = engine::ImageCodec::Decode(bad[1]);
  EXPECT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.Message(), "not a PNG or JPEG image");
}

TEST(Texture2D, LoadsJpegAsOpaqueRgb) {
  // Left half red, right half blue, 16x8: blocks keep flat areas close.
  auto source = Texture2D::Create(16, 8, TextureFormat::RGB24);
  // The colour edge at x = 8 falls on a boundary of JPEG's 8x8 blocks.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      source->SetPixel(x, y, x < 8 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
  const auto jpg = source->EncodeToJPG(95);
  // Must stop the test when encoding fails, since the bytes are indexed next.
  ASSERT_GT(jpg.size(), 3u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);

  auto loaded = Texture2D::Create(2, 2);
  ASSERT_TRUE(loaded->LoadImage(jpg));
  EXPECT_EQ(loaded->width(), 16);
  EXPECT_EQ(loaded->height(), 8);
  EXPECT_EQ(loaded->format(), TextureFormat::RGB24);
  // Samples are taken well away from the colour edge, and 0.08 allows about 20 of 255 steps for
  // the lossy coding.
  ExpectColor(loaded->GetPixel(2, 4), Color(1, 0, 0, 1), 0.08f);
  ExpectColor(loaded->GetPixel(13, 4), Color(0, 0, 1, 1), 0.08f);
}

TEST(Texture2D, BilinearSamplesBetweenTexelCentres) {
  auto t = Texture2D::Create(2, 2);
  const Color c00(1, 0, 0, 1), c10(0, 1, 0, 1), c01(0, 0, 1, 1), c11(1, 1, 1, 0);
  t->SetPixel(0, 0, c00);
  t->SetPixel(1, 0, c10);
  t->SetPixel(0, 1, c01);
  t->SetPixel(1, 1, c11);
  struct Case {
    float u, v;
    Color expected;
  };
  // Across 2 texels the centres lie at 0.25 and 0.75, so the position in texels is u * 2 - 0.5.
  // For u = 0.375 that is 0.25: three quarters of c00 and one quarter of c10, or (0.75, 0.25, 0).
  const Case cases[] = {
      {0.0f, 0.0f, c00},  // corners clamp to the corner texel
      {1.0f, 1.0f, c11},
      {1.0f, 0.0f, c10},
      {0.25f, 0.25f, c00},  // a texel centre is the texel itself
      {0.75f, 0.25f, c10},
      {0.5f, 0.5f, Color(0.5f, 0.5f, 0.5f, 0.75f)},  // centre: mean of the four
      {0.5f, 0.25f, Color(0.5f, 0.5f, 0.0f, 1.0f)},  // midway along the bottom row
      {0.375f, 0.25f, Color(0.75f, 0.25f, 0.0f, 1.0f)},
      {-3.0f, 7.0f, c01},  // outside [0, 1] clamps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "u=" << c.u << " v=" << c.v);
    // The corner colours are exactly 0 or 1, so the tolerance can be far below a byte step. A
    // blend rounded to bytes would miss 0.5 by about 0.002.
    ExpectColor(t->GetPixelBilinear(c.u, c.v), c.expected, 1e-4f);
  }
}

TEST(Texture2D, PixelAccessClampsReadsIgnoresOutsideWritesAndKeepsRgbOpaque) {
  auto t = Texture2D::Create(2, 2, TextureFormat::RGB24);
  t->SetPixel(1, 1, Color(0.2f, 0.4f, 0.6f, 0.1f));
  // White would show up at (1, 1) if this write were clamped as reads are; the next read, clamped
  // to that same pixel, proves it was dropped.
  t->SetPixel(5, 5, Color(1, 1, 1, 1));
  ExpectColor(t->GetPixel(9, 9), Color(0.2f, 0.4f, 0.6f, 1.0f));
  ExpectColor(t->GetPixel(-1, -1), Color(0, 0, 0, 1));

  // A 2x2 texture needs four colours; a short list is refused.
  EXPECT_FALSE(t->SetPixels(std::vector<Color>(3)));
  std::vector<Color> four(4, Color(1, 0, 0, 0));
  EXPECT_TRUE(t->SetPixels(four));
  ExpectColor(t->GetPixels()[3], Color(1, 0, 0, 1));
  const auto version = t->version();
  t->Apply();
  EXPECT_GT(t->version(), version);

  std::vector<engine::Color32> bytes(4, engine::Color32(10, 20, 30, 40));
  EXPECT_TRUE(t->SetPixels32(bytes));
  EXPECT_EQ(t->GetPixels32()[2], engine::Color32(10, 20, 30, 255));  // RGB24 stays opaque
  EXPECT_FALSE(t->SetPixels32(std::span(bytes).first(3)));

  // A size of zero, or one above the limit, gives a null pointer.
  EXPECT_FALSE(Texture2D::Create(0, 4));
  EXPECT_FALSE(Texture2D::Create(4, 20000));
}

TEST(Texture2D, ReadPixelsCopiesARegionOfARenderTexture) {
  auto rt = engine::RenderTexture::Create(4, 4, false);
  // The red of each pixel becomes y * 4 + x, so a copied value tells which source pixel it came
  // from.
  for (int i = 0; i < 16; ++i) rt->colorBuffer()[i * 4] = static_cast<std::uint8_t>(i);
  auto t = Texture2D::Create(3, 3);
  // The clamped region is 2x2 and lands at (1, 0): source (2, 1), red 6, goes to (1, 0), and
  // source (3, 2), red 11, goes to (2, 1).
  t->ReadPixels(*rt, Rect(2, 1, 5, 2), 1, 0);  // source clamped to x 2..3, y 1..2
  EXPECT_EQ(t->data()[(0 * 3 + 1) * 4], 1 * 4 + 2);
  EXPECT_EQ(t->data()[(1 * 3 + 2) * 4], 2 * 4 + 3);
  EXPECT_EQ(t->data()[(2 * 3 + 1) * 4], 0);  // nothing copied above the region
}

TEST(Sprite, RectIsClippedToItsTextureAndGivesItsUvRect) {
  auto t = Texture2D::Create(100, 50);
  t->name = "atlas";
  auto s = engine::Sprite::Create(t, Rect(50, 25, 80, 80), engine::Vector2(0, 1), "corner");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rect(), Rect(50, 25, 50, 25));
  // The UV rect comes from the clipped rect: 50 / 100 across and 25 / 50 up, all 0.5.
  EXPECT_EQ(s->uvRect(), Rect(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(s->name, "corner");
  // This rect starts beyond the 100 pixel width, so nothing is left after clipping and no sprite
  // is made.
  EXPECT_FALSE(engine::Sprite::Create(t, Rect(120, 0, 10, 10)));
  EXPECT_FALSE(engine::Sprite::Create(nullptr, Rect(0, 0, 1, 1)));
  EXPECT_EQ(engine::Sprite::FromTexture(t)->name, "atlas");
}

TEST(Screen, IsAPhoneScreenUnlessConfigured) {
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::Screen::height(), 1920);
  EXPECT_FALSE(engine::Screen::SetResolution(0, 100));
  EXPECT_TRUE(engine::Screen::SetResolution(720, 1280));
  EXPECT_EQ(engine::Screen::width(), 720);
  // The resolution is process state and there is no fixture here, so without this reset later
  // tests would see 720x1280.
  engine::ProcessState::ResetAll();
  EXPECT_EQ(engine::Screen::height(), 1920);
}

}  // namespace
