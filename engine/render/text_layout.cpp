/*
 * Turns UTF-8 text into lines of positioned glyphs. Build decodes the text, walks it once with a
 * pen and collects glyphs in a run, which becomes a line at a newline, at a wrap point or at the
 * end of the text. The preferred-size functions run the same Build and keep only its width or
 * height, so each call costs a full layout.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// A glyph of the line being built, spaces included. The advance is kept because line widths, and
// the pen after a wrap, are worked out from it.
struct Pending {
  char32_t codepoint;
  float x;
  float advance;
};

// Width of a run up to its last non-space glyph.
float VisibleWidth(const std::vector<Pending>& run) {
  // The last visible glyph's x already holds everything before it, so the first hit from the back
  // gives the width. A run of spaces alone measures 0.
  for (auto it = run.rbegin(); it != run.rend(); ++it)
    if (!IsSpace(it->codepoint)) return it->x + it->advance;
  return 0.0f;
}

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. A lower result is an overlong form, such
    // as C0 80 for 0, and is refused below.
    char32_t min = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra); ++j) {
      if (i + j >= s.size()) break;
      const auto b = static_cast<unsigned char>(s[i + j]);
      if ((b & 0xC0) != 0x80) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    // For E2 82 followed by 'A' the loop stops with j at 2, so one U+FFFD replaces both bytes and
    // decoding goes on at 'A'.
    if (j <= static_cast<std::size_t>(extra) || cp < min || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      i += j;  // resync at the first byte that did not continue the sequence
      continue;
    }
    out.push_back(cp);
    i += j;
  }
  return out;
}

float TextLayout::PreferredWidth(Font& font, std::string_view utf8, const TextSettings& settings) {
  return Build(font, utf8, settings, 0.0f).width();
}

float TextLayout::PreferredHeight(Font& font, std::string_view utf8, const TextSettings& settings,
                                  float width) {
  return Build(font, utf8, settings, width).height();
}

TextLayout TextLayout::Build(Font& font, std::string_view utf8, const TextSettings& settings,
                             float wrapWidth) {
  TextLayout layout;
  const int size = Font::ClampSize(settings.fontSize);
  const auto metrics = font.GetMetrics(size);
  layout.fontSize_ = size;
  layout.ascent_ = metrics.ascent;
  layout.lineHeight_ =
      (metrics.ascent + metrics.descent + metrics.lineGap) * std::max(0.0f, settings.lineSpacing);
  const bool wrap = settings.wrap && wrapWidth > 0.0f;

  std::vector<Pending> run;
  int lastBreak = -1;  // index in `run` of the last space
  int prevIndex = -1;  // glyph index before the pen, for kerning
  float pen = 0.0f;

  // Copies the first `count` entries out as a line and leaves `run` and the pen to the caller.
  // Spaces are not stored, but their room stays in the x of the glyphs after them.
  auto emit = [&](std::size_t count) {
    Line line;
    std::vector<Pending> head(run.begin(), run.begin() + count);
    line.width = VisibleWidth(head);
    for (const auto& g : head)
      if (!IsSpace(g.codepoint)) line.glyphs.push_back({g.codepoint, g.x});
    layout.lines_.push_back(std::move(line));
  };
  // Starts the next line with run[from..], dropping the spaces at the break.
  auto carry = [&](std::size_t from) {
    while (from < run.size() && IsSpace(run[from].codepoint)) ++from;
    std::vector<Pending> rest(run.begin() + from, run.end());
    // The carried glyphs are moved back to the line's start: x of 50 and 60 become 0 and 10, and
    // the pen follows.
    const float shift = rest.empty() ? 0.0f : rest.front().x;
    for (auto& g : rest) g.x -= shift;
    run = std::move(rest);
    pen = run.empty() ? 0.0f : run.back().x + run.back().advance;
    lastBreak = -1;
    for (std::size_t k = 0; k < run.size(); ++k)
      if (IsSpace(run[k].codepoint)) lastBreak = static_cast<int>(k);
  };

  const std::u32string text = DecodeUtf8(utf8);
  for (char32_t cp : text) {
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      emit(run.size());
      run.clear();
      pen = 0.0f;
      lastBreak = -1;
      prevIndex = -1;
      continue;
    }
    const auto& glyph = font.GetGlyph(cp, size);
    if (prevIndex >= 0 && !run.empty()) pen += font.Kerning(prevIndex, glyph.index, size);
    prevIndex = glyph.index;
    // A space never starts a wrap, so trailing spaces may hang over the edge. An empty run takes
    // its glyph even when that alone is too wide, so every line makes progress.
    if (wrap && !IsSpace(cp) && !run.empty() && pen + glyph.advance > wrapWidth) {
      if (lastBreak >= 0) {
        emit(static_cast<std::size_t>(lastBreak));
        carry(static_cast<std::size_t>(lastBreak));
      } else if (VisibleWidth(run) > 0.0f) {
        emit(run.size());
        run.clear();
        pen = 0.0f;
      }
    }
    if (IsSpace(cp)) lastBreak = static_cast<int>(run.size());
    run.push_back({cp, pen, glyph.advance});
    pen += glyph.advance;
  }
  // Empty text gives no lines, while text that ends in a newline gets a last, empty one.
  if (!run.empty() || !layout.lines_.empty()) emit(run.size());

  for (const auto& line : layout.lines_) layout.width_ = std::max(layout.width_, line.width);
  // Three lines count two line heights plus one ascent and descent, so line spacing has no effect
  // on a single line.
  if (!layout.lines_.empty())
    layout.height_ = metrics.ascent + metrics.descent +
                     static_cast<float>(layout.lines_.size() - 1) * layout.lineHeight_;
  return layout;
}

}  // namespace engine
