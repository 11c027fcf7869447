#include "engine/ui/raw_image.h"

#include "engine/render/raster.h"

namespace engine {

void RawImage::Draw(Raster& raster, const Rect& pixels, float alpha, float) {
  const Color c = DrawColor(alpha);
  if (c.a <= 0) return;
  if (!texture)
    raster.FillRect(pixels, c);
  else
    raster.DrawTexture(pixels, *texture, uvRect, c, texture->filterMode);
}

}  // namespace engine
