/*
 * Draws a sprite, or a plain fill without one, into the element's pixel rect. The rect is first
 * fitted to the sprite's proportions, then cut to the filled share.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/render/raster.h"

namespace engine {

namespace {
// The first `amount` of `r` along x (horizontal) or y.
Rect Part(const Rect& r, bool horizontal, float amount) {
  return horizontal ? Rect(r.x, r.y, r.width * amount, r.height)
                    : Rect(r.x, r.y, r.width, r.height * amount);
}
}  // namespace

void Image::Draw(Raster& raster, const Rect& pixels, float alpha, float) {
  const Color c = DrawColor(alpha);
  if (c.a <= 0) return;
  Rect dest = pixels;
  const bool filled = type == Type::Filled;
  const bool horizontal = fillMethod == FillMethod::Horizontal;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (filled && amount <= 0) return;
  if (!sprite || !sprite->texture()) {
    raster.FillRect(filled ? Part(dest, horizontal, amount) : dest, c);
    return;
  }
  Rect uv = sprite->uvRect();
  if (preserveAspect && sprite->rect().height > 0 && dest.height > 0) {
    float aspect = sprite->rect().width / sprite->rect().height;
    // A 200x100 sprite has aspect 2; in a 100x100 rect it takes the lower branch, giving height 50
    // and a y offset of 25.
    if (dest.width / dest.height > aspect) {
      float w = dest.height * aspect;
      dest = Rect(dest.x + (dest.width - w) / 2, dest.y, w, dest.height);
    } else {
      float h = dest.width / aspect;
      dest = Rect(dest.x, dest.y + (dest.height - h) / 2, dest.width, h);
    }
  }
  // Rect and texture coordinates lose the same share, so the sprite is cropped, not squeezed.
  // Cutting after the fit measures the fill on the visible sprite.
  if (filled) {
    dest = Part(dest, horizontal, amount);
    uv = Part(uv, horizontal, amount);
  }
  raster.DrawTexture(dest, *sprite->texture(), uv, c, sprite->texture()->filterMode);
}

}  // namespace engine
