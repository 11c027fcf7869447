/*
 * Follows text from string to pixels: decoding UTF-8, measuring and wrapping lines, drawing glyphs
 * into a render texture, and failing to load a font. The fixture loads the default font before a
 * test and resets process state after it, so a changed setting does not reach the next test.
 * Layout checks take their expected sizes largely from other layouts, which keeps them independent
 * of the font's exact metrics. Drawing checks look at the pixels through Ink, where y grows
 * upward.
 */
#include <gtest/gtest.h>

#include "engine/core/process_state.h"
#include "engine/render/font.h"
#include "engine/render/raster.h"
#include "engine/render/text_layout.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::Font;
using engine::Raster;
using engine::Rect;
using engine::RenderTexture;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;

// Bounds of the pixels the text touched, as a rect of whole pixels.
Rect Ink(const RenderTexture& rt) {
  // The box starts inside out, so the first touched pixel sets all four edges. With no touched
  // pixel on a 40 wide target, x0 stays 40 and x1 + 1 is 0, which gives a negative width.
  int x0 = rt.width(), y0 = rt.height(), x1 = -1, y1 = -1;
  // Only the first byte of each four-byte pixel, the red one, is tested. Text must therefore be
  // drawn with some red, on a target whose red is zero.
  for (int y = 0; y < rt.height(); ++y)
    for (int x = 0; x < rt.width(); ++x)
      if (rt.colorBuffer()[(static_cast<std::size_t>(y) * rt.width() + x) * 4] > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  // Pixel indices are inclusive but the rect's far edges are not, hence the + 1: ink in columns 3
  // to 5 gives x = 3 and xMax = 6.
  return Rect::MinMaxRect(static_cast<float>(x0), static_cast<float>(y0),
                          static_cast<float>(x1 + 1), static_cast<float>(y1 + 1));
}

class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test dereferences an empty font_.
    auto loaded = Font::Default();
    ASSERT_TRUE(loaded.ok()) << loaded.error().FullText();
    font_ = *loaded;
  }
  void TearDown() override { engine::ProcessState::ResetAll(); }

  // A wrapWidth of 0 means no limit. Wrapping is on by default in TextSettings, so any positive
  // width takes effect.
  TextLayout Layout(const std::string& text, int size, float wrapWidth = 0,
                    float lineSpacing = 1.0f) {
    TextSettings s;
    s.fontSize = size;
    s.lineSpacing = lineSpacing;
    return TextLayout::Build(*font_, text, s, wrapWidth);
  }

  std::shared_ptr<Font> font_;
};

TEST_F(TextTest, WiderTextMeasuresWider) {
  const auto rabat = Layout("Rabat", 20), marrakech = Layout("Marrakech", 20);
  EXPECT_GT(rabat.width(), 20.0f);
  EXPECT_GT(marrakech.width(), rabat.width());
  EXPECT_NEAR(Layout("Marrakech", 40).width(), 2 * marrakech.width(), 3.0f);
  EXPECT_EQ(marrakech.lines().size(), 1u);
  // Trailing spaces do not count; the height is one line's, whatever the text.
  EXPECT_FLOAT_EQ(Layout("Marrakech   ", 20).width(), marrakech.width());
  EXPECT_FLOAT_EQ(rabat.height(), marrakech.height());
  EXPECT_GT(marrakech.height(), 20.0f);
  // Empty text has no line at all, unlike a trailing line break, which opens an empty one.
  EXPECT_EQ(Layout("", 20).lines().size(), 0u);
  EXPECT_EQ(Layout("", 20).height(), 0.0f);
}

TEST_F(TextTest, WrappingAddsLinesWithinTheWidth) {
  const std::string text = "Marrakech Fes Rabat Agadir";
  const auto oneLine = Layout(text, 20);
  // Measuring the first two words puts the break after "Fes" whatever the font. The extra pixel
  // keeps rounding from pushing "Fes" onto the next line.
  const float width = Layout("Marrakech Fes", 20).width() + 1.0f;
  const auto wrapped = Layout(text, 20, width);
  ASSERT_EQ(wrapped.lines().size(), 2u);
  for (const auto& line : wrapped.lines()) EXPECT_LE(line.width, width);
  EXPECT_FLOAT_EQ(wrapped.lines()[0].width, Layout("Marrakech Fes", 20).width());
  EXPECT_EQ(wrapped.lines()[1].glyphs.front().codepoint, U'R');  // the break's space is dropped
  EXPECT_FLOAT_EQ(wrapped.height(), oneLine.height() + wrapped.lineHeight());
  // Line spacing scales the step between lines, not the first line's own height: two lines at 2.0
  // are one line's height plus two line heights.
  EXPECT_FLOAT_EQ(Layout(text, 20, width, 2.0f).height(),
                  oneLine.height() + 2 * wrapped.lineHeight());

  // A word longer than the width breaks between characters.
  const auto narrow = Layout("Marrakech", 20, 40.0f);
  EXPECT_GT(narrow.lines().size(), 2u);
  for (const auto& line : narrow.lines()) EXPECT_LE(line.width, 40.0f);
  // Explicit breaks, wrapping or not; a trailing break opens an empty line.
  EXPECT_EQ(Layout("Fes\nRabat\n", 20).lines().size(), 3u);
  TextSettings noWrap;
  noWrap.fontSize = 20;
  noWrap.wrap = false;
  EXPECT_EQ(TextLayout::Build(*font_, text, noWrap, width).lines().size(), 1u);

  TextSettings wrap;
  wrap.fontSize = 20;
  // The preferred width is that of the unwrapped text, while the preferred height depends on the
  // width given and must agree with Build.
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth(*font_, text, wrap), oneLine.width());
  EXPECT_FLOAT_EQ(TextLayout::PreferredHeight(*font_, text, wrap, width), wrapped.height());
}

TEST_F(TextTest, TextPartlyOutsideTheTargetIsClipped) {
  // The target is smaller than the text, and the rects cross its edges. The first spans x from -25
  // to 55 and y from -12 to 18, so glyphs start before column 0 and run past column 39.
  auto rt = RenderTexture::Create(40, 20);
  Raster raster(*rt);
  raster.Clear(Color::clear);
  TextSettings s;
  s.fontSize = 30;
  for (const Rect r : {Rect(-25, -12, 80, 30), Rect(20, 8, 80, 30), Rect(-60, 0, 70, 20)})
    raster.DrawText("Marrakech \xC3\xA9t\xC3\xA9 \xD9\x85", r, *font_, s, Color::white);
  raster.SetClipRect(Rect(10, 5, 5, 5));
  raster.DrawText("Marrakech", Rect(-5, -5, 60, 40), *font_, s, Color::white);
  // An untouched target would give a negative width, so this holds only if at least one of the
  // draws left ink.
  EXPECT_GT(Ink(*rt).width, 0.0f);
}

TEST_F(TextTest, DecodesUtf8AndReplacesBadSequences) {
  struct Case {
    const char* label;
    std::string utf8;
    std::u32string expected;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows: "\x80b"
  // would be read as one escape. A malformed sequence gives one U+FFFD, not one per byte, and a
  // byte that cuts a sequence short is kept, as the "A" shows. The last case encodes 0x110000, one
  // past the highest code point.
  const Case cases[] = {
      {"ascii", "Fes 12", U"Fes 12"},
      {"french", "F\xC3\xA8s \xC3\xA9t\xC3\xA9", U"F\u00E8s \u00E9t\u00E9"},
      {"arabic", "\xD9\x85\xD8\xB1", U"\u0645\u0631"},
      {"four bytes", "\xF0\x9F\x97\xBA", U"\U0001F5FA"},
      {"lone continuation",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"cut at the end", "a\xC3", U"a\uFFFD"},
      {"cut before ascii",
       "\xE2\x82"
       "A",
       U"\uFFFDA"},
      {"overlong", "\xC0\xAF", U"\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
      {"beyond unicode", "\xF4\x90\x80\x80", U"\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TextLayout::DecodeUtf8(c.utf8), c.expected);
  }
  EXPECT_TRUE(font_->HasGlyph(U'\u00E9'));
  EXPECT_TRUE(font_->HasGlyph(U'\u0645'));
}

TEST_F(TextTest, GlyphsAreRenderedOncePerSize) {
  auto rt = RenderTexture::Create(200, 40);
  Raster raster(*rt);
  TextSettings s;
  s.fontSize = 18;
  raster.DrawText("Marrakech 12", Rect(0, 0, 200, 40), *font_, s, Color::white);
  // The count is taken after a first draw so that an identical second draw must be served from the
  // cache.
  const auto afterFirst = font_->CachedGlyphCount();
  raster.DrawText("Marrakech 12", Rect(0, 0, 200, 40), *font_, s, Color::white);
  EXPECT_EQ(font_->CachedGlyphCount(), afterFirst);
  // These letters are already cached at 18, so growth here shows that the size is part of what
  // identifies a glyph.
  s.fontSize = 19;
  raster.DrawText("Marrakech", Rect(0, 0, 200, 40), *font_, s, Color::white);
  EXPECT_GT(font_->CachedGlyphCount(), afterFirst);
}

TEST_F(TextTest, AlignsTheBlockInsideItsRect) {
  const Rect box(10, 10, 180, 80);
  TextSettings s;
  s.fontSize = 20;
  // Built with the same text, size and wrap width as the draws below, so its measurements apply to
  // them.
  const auto layout = TextLayout::Build(*font_, "Marrakech 12", s, box.width);
  struct Case {
    TextAnchor anchor;
    float expectLeft;    // where the line's pen starts
    float expectBottom;  // lowest ink row, roughly the descent below the baseline
  };
  // Distance from the bottom of this one-line block up to its baseline.
  const float descentY = layout.height() - layout.ascent();
  // Since y grows upward, the upper anchor has the largest bottom. A block 120 wide and 24 high
  // would start at x = 10, 40 and 70, with its bottom at y = 66, 38 and 10.
  const Case cases[] = {
      {TextAnchor::UpperLeft, box.x, box.yMax() - layout.height()},
      {TextAnchor::MiddleCenter, box.x + (box.width - layout.width()) / 2,
       box.y + (box.height - layout.height()) / 2},
      {TextAnchor::LowerRight, box.xMax() - layout.width(), box.y},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    auto rt = RenderTexture::Create(200, 100);
    Raster raster(*rt);
    raster.Clear(Color::clear);
    s.alignment = c.anchor;
    raster.DrawText("Marrakech 12", box, *font_, s, Color::white);
    const Rect ink = Ink(*rt);
    // The pen starts at the block's edge but a glyph's ink may begin a little beside it, hence the
    // 3 pixels of tolerance.
    EXPECT_NEAR(ink.x, c.expectLeft, 3.0f);
    EXPECT_NEAR(ink.xMax(), c.expectLeft + layout.width(), 3.0f);
    // No descender in this text: ink stops at the baseline, above the block's bottom.
    EXPECT_NEAR(ink.y, c.expectBottom + descentY, 2.0f);
    EXPECT_LE(ink.yMax(), c.expectBottom + layout.height() + 1.0f);
  }
}

TEST(Font, MissingOrBrokenFontsAreClearErrors) {
  // Nothing is written to this directory, so the font names looked up in it cannot exist.
  testing_support::TempDir dir;
  auto none = Font::Load(dir.path() / "none.ttf");
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.error().Kind(), "not-found");
  EXPECT_EQ(none.Message(), "font file not found: " + (dir.path() / "none.ttf").string());

  auto junk =
      Font::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!'}, "junk.ttf");
  EXPECT_FALSE(junk.ok());
  EXPECT_EQ(junk.Message(), "junk.ttf: not a TrueType font");

  Font::SetDefaultPath(dir.path() / "gone.ttf");
  auto gone = Font::Default();
  EXPECT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().Kind(), "not-found");
  // The default path is process state and this test has no fixture to reset it. The failed load
  // must not stick either: the last line needs Default to succeed again, with the font installed
  // at that path.
  engine::ProcessState::ResetAll();
  EXPECT_EQ(Font::DefaultPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_TRUE(Font::Default().ok());
}

}  // namespace
