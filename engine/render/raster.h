// The software rasteriser the cameras and canvases draw with. It draws into
// a RenderTexture (colour and depth) or a Texture2D (colour only), y up with
// the origin at the bottom-left pixel, like the screen. A pixel belongs to a
// shape when its centre lies inside it. Colours are straight (not
// premultiplied) alpha, blended source-over. Everything is clipped to the
// clip rect (the target by default), which masks use.
// Depth: 0 is nearest, 1 farthest; a pixel passes when its depth is less than
// or equal to the stored one. Targets without a depth buffer skip the test.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/font.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture2d.h"

namespace engine {

struct DepthMode {
  bool test = true;
  bool write = true;
};

class Raster {
 public:
  // The target must outlive the raster.
  explicit Raster(RenderTexture& target);
  explicit Raster(Texture2D& target);

  int width() const { return width_; }
  int height() const { return height_; }

  // Clears the colour inside the clip rect and the whole depth buffer.
  void Clear(const Color& color);
  void ClearDepth();

  // Intersected with the target; an empty intersection clips everything.
  void SetClipRect(const Rect& rect);
  void ResetClipRect();
  Rect clipRect() const;

  void FillRect(const Rect& rect, const Color& color);
  // Draws the part `uvRect` (texture coordinates, [0, 1]) of the texture
  // scaled into `dest`, each texel multiplied by `tint`. Samples never read
  // outside the uv rect's texels, so atlas neighbours do not bleed in; uv
  // outside [0, 1] repeats the edge texels. A negative size mirrors. Texels
  // are filtered with their alpha, so transparent texels add no colour.
  void DrawTexture(const Rect& dest, const Texture2D& texture, const Rect& uvRect,
                   const Color& tint, FilterMode filter = FilterMode::Bilinear);
  void DrawSprite(const Rect& dest, const Sprite& sprite, const Color& tint,
                  FilterMode filter = FilterMode::Bilinear);

  // Screen-space triangle: x, y in pixels, z the depth. Either winding.
  void DrawTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                    DepthMode depth = {});
  // Screen-space triangle showing a texture: uv per vertex (texture
  // coordinates, interpolated linearly on screen), clamped to the edge texels.
  // Fully transparent texels leave both colour and depth alone, so the
  // clear parts of a sprite or billboard hide nothing behind them.
  void DrawTexturedTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                            const Vector2& uvA, const Vector2& uvB, const Vector2& uvC,
                            const Texture2D& texture, const Color& tint,
                            FilterMode filter = FilterMode::Bilinear, DepthMode depth = {});
  // A quad `width` pixels wide centred on the segment, depth interpolated
  // along it. A segment shorter than a thousandth of a pixel draws nothing.
  void DrawLine(const Vector3& from, const Vector3& to, float width, const Color& color,
                DepthMode depth = {});

  // Lays `text` out into `rect` (wrapping at its width when the settings
  // wrap) and draws it aligned there. Glyphs come from the font's cache.
  void DrawText(std::string_view text, const Rect& rect, Font& font, const TextSettings& settings,
                const Color& color);
  void DrawLayout(const TextLayout& layout, const Rect& rect, Font& font,
                  const TextSettings& settings, const Color& color);

 private:
  void Blit(const Rect& dest, const Texture2D& texture, float srcX, float srcY, float srcW,
            float srcH, int clampX0, int clampY0, int clampX1, int clampY1, const Color& tint,
            FilterMode filter);

  // Rasterises a triangle: for each covered pixel passing the depth test,
  // shade(pixel, weight of a, of b, of c) draws and says whether it covered
  // the pixel (so its depth is written).
  template <class Shade>
  void FillTriangle(const Vector3& a, const Vector3& b, const Vector3& c, DepthMode depth,
                    Shade&& shade);
  // A texture target learns of every draw, so its sampling data refreshes.
  void Touch();

  Texture2D* textureTarget_ = nullptr;
  int width_;
  int height_;
  std::uint8_t* color_;
  float* depth_;                                           // null without a depth buffer
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // pixel bounds, end exclusive
};

}  // namespace engine
