// A text label: UTF-8 text in a font at a size (in the element's units),
// aligned in the element's rect and tinted by the colour. With wrap the
// lines break at the rect's width; otherwise only at line breaks, and text
// wider than the rect runs over its edges. The font is the engine's
// default (engine/render/font.h) unless one is set; when no font can be
// loaded the label draws nothing and logs the error once. Labels are no
// raycast targets unless set so: taps pass through them to what lies
// beneath (the button they name).
#pragma once

#include <memory>
#include <string>

#include "engine/core/not_copied.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text();

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  std::shared_ptr<Font> font;  // empty: the default font

  // The font drawn with: `font`, else the default; nullptr when none loads.
  Font* ResolvedFont() const;
  TextSettings Settings(float pixels_per_unit = 1) const;

  void Draw(Raster& raster, const Rect& pixels, float alpha, float pixels_per_unit) override;
  // The text's size unwrapped, and its height wrapped at the rect's width.
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  struct Measure {
    std::string text;
    int size = -1;
    float width = -2;
    bool wrap = false;
    float line_spacing = 0;
    Font* font = nullptr;
    float result_width = 0;
    float result_height = 0;
  };
  const Measure& Measured(float wrap_width) const;

  mutable NotCopied<Measure> measure_;
};

}  // namespace engine
