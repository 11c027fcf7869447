/*
 * Draws a render texture if one is set, else a texture, else a plain fill.
 */
#include "engine/ui/raw_image.h"

#include "engine/render/raster.h"

namespace engine {

void RawImage::Draw(Raster& raster, const Rect& pixels, float alpha, float) {
  const Color c = DrawColor(alpha);
  if (c.a <= 0) return;
  if (renderTexture) {
    const int w = renderTexture->width(), h = renderTexture->height();
    // The copy is reused between draws and recreated only when the render texture's size changes.
    if (!shown_ || shown_->width() != w || shown_->height() != h) shown_ = Texture2D::Create(w, h);
    // If no copy could be created, drawing falls through to the ordinary texture or fill.
    if (shown_) {
      shown_->ReadPixels(*renderTexture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                         0, 0);
      shown_->Apply();
      raster.DrawTexture(pixels, *shown_, uvRect, c, FilterMode::Bilinear);
      return;
    }
  }
  if (!texture)
    raster.FillRect(pixels, c);
  else
    raster.DrawTexture(pixels, *texture, uvRect, c, texture->filterMode);
}

}  // namespace engine
