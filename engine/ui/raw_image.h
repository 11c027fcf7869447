// Shows a texture, or the part `uvRect` of it (texture coordinates, 0 to 1),
// stretched over the element's rect and tinted by the colour; without a
// texture it fills the rect with the colour. A render texture (what a camera
// or a video player draws into), when set, is shown instead of `texture`, as
// it stands when the canvas is drawn.
#pragma once

#include <memory>

#include "engine/math/rect.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<RenderTexture> renderTexture;
  Rect uvRect{0, 0, 1, 1};

  void Draw(Raster& raster, const Rect& pixels, float alpha, float pixels_per_unit) override;

 private:
  // The render texture's pixels, copied at each draw for the rasteriser.
  std::shared_ptr<Texture2D> shown_;
};

}  // namespace engine
