// Shows a sprite stretched over the element's rect, tinted by the colour;
// without a sprite it fills the rect with the colour. With preserveAspect
// the sprite keeps its proportions, centred in the rect. A filled image
// shows only fillAmount of itself, from the left (horizontal) or the bottom
// (vertical), as progress bars do.
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;

  void Draw(Raster& raster, const Rect& pixels, float alpha, float pixels_per_unit) override;
};

}  // namespace engine
