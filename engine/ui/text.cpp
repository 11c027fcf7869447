/*
 * Draws a string and measures its preferred size, with the same settings for both: drawing scales
 * the font to pixels, measuring stays at one pixel per unit. The last measurement is kept and
 * reused until one of its inputs changes.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/raster.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Text::Text() {
  raycastTarget = false;
}

Font* Text::ResolvedFont() const {
  if (font) return font.get();
  // Shared by all texts, so a missing default font is logged once and not on every draw.
  static bool reported = false;
  auto f = Font::Default();
  if (!f.ok()) {
    if (!reported) Debug::LogError("Text: no font to draw with: " + f.Message());
    reported = true;
    return nullptr;
  }
  return f->get();  // the default font is kept by Font's own cache
}

TextSettings Text::Settings(float pixels_per_unit) const {
  TextSettings s;
  // Rounded to a whole size first: 15 at 1.5 pixels per unit asks for 23.
  s.fontSize = Font::ClampSize(static_cast<int>(std::lround(fontSize * pixels_per_unit)));
  s.alignment = alignment;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  return s;
}

void Text::Draw(Raster& raster, const Rect& pixels, float alpha, float pixels_per_unit) {
  if (text.empty()) return;
  const Color c = DrawColor(alpha);
  if (c.a <= 0) return;
  Font* f = ResolvedFont();
  if (!f) return;
  raster.DrawText(text, pixels, *f, Settings(pixels_per_unit), c);
}

// There is one cache entry, overwritten by the next differing call, so read the result before
// measuring again. With wrapping on, asking for width and height in turn usually rebuilds the
// layout each time.
const Text::Measure& Text::Measured(float wrap_width) const {
  Font* f = ResolvedFont();
  if (measure_->text == text && measure_->size == fontSize && measure_->width == wrap_width &&
      measure_->wrap == wrap && measure_->line_spacing == lineSpacing && measure_->font == f)
    return *measure_;
  measure_->text = text;
  measure_->size = fontSize;
  measure_->width = wrap_width;
  measure_->wrap = wrap;
  measure_->line_spacing = lineSpacing;
  measure_->font = f;
  measure_->result_width = measure_->result_height = 0;
  if (f && !text.empty()) {
    TextLayout layout = TextLayout::Build(*f, text, Settings(1), wrap ? wrap_width : 0);
    measure_->result_width = layout.width();
    measure_->result_height = layout.height();
  }
  return *measure_;
}

float Text::preferredWidth() const {
  return Measured(0).result_width;
}

float Text::preferredHeight() const {
  float width = 0;
  // Uses the width from the last placement, without updating the geometry.
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) width = rt->size().x;
  return Measured(wrap ? width : 0).result_height;
}

}  // namespace engine
