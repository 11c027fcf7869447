// Lays a UTF-8 text out in lines for one font and size: explicit line
// breaks, greedy wrapping at spaces into a width (a word longer than the
// width is broken between characters), kerning, and the block's size. Both
// measuring (preferred sizes for layout) and drawing use it, so what is
// measured is what is drawn. Glyphs run left to right; no shaping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextSettings {
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // wrap into the width given to Build; else one line per break
  float lineSpacing = 1.0f;  // multiplies the font's line height
};

class TextLayout {
 public:
  struct PlacedGlyph {
    char32_t codepoint;
    float x;  // pen position from the line's start, pixels
  };
  struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.0f;  // up to the end of the last visible glyph's advance
  };

  // `wrapWidth` <= 0 means no wrapping, whatever the settings say.
  static TextLayout Build(Font& font, std::string_view utf8, const TextSettings& settings,
                          float wrapWidth);
  // For layout: the widest line without wrapping, and the height when
  // wrapped into `width` (as the settings say).
  static float PreferredWidth(Font& font, std::string_view utf8, const TextSettings& settings);
  static float PreferredHeight(Font& font, std::string_view utf8, const TextSettings& settings,
                               float width);
  // Invalid or truncated sequences become U+FFFD; never reads past the text.
  static std::u32string DecodeUtf8(std::string_view utf8);

  const std::vector<Line>& lines() const { return lines_; }
  float width() const { return width_; }    // the widest line
  float height() const { return height_; }  // first ascent to last descent
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }
  int fontSize() const { return fontSize_; }

 private:
  std::vector<Line> lines_;
  float width_ = 0.0f;
  float height_ = 0.0f;
  float lineHeight_ = 0.0f;
  float ascent_ = 0.0f;
  int fontSize_ = 0;
};

}  // namespace engine
