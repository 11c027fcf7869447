/*
 * Allocates, reads and encodes the pixel buffers that Raster draws into. Create checks the size
 * before the private constructor allocates, so an object has at least one pixel, and the clamping
 * in GetPixel and GetDepth relies on that.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/render/image_codec.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, bool withDepth)
    : width_(width), height_(height), color_(static_cast<std::size_t>(width) * height * 4, 0) {
  // Without depth the vector stays empty, which is how hasDepth and GetDepth recognise the case.
  if (withDepth) depth_.assign(static_cast<std::size_t>(width) * height, 1.0f);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, bool withDepth) {
  if (width <= 0 || height <= 0 || width > ImageCodec::kMaxSide || height > ImageCodec::kMaxSide)
    return nullptr;
  // std::make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, withDepth));
}

Color RenderTexture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &color_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  constexpr float k = 1.0f / 255.0f;
  return Color(p[0] * k, p[1] * k, p[2] * k, p[3] * k);
}

float RenderTexture::GetDepth(int x, int y) const {
  if (depth_.empty()) return 1.0f;
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return depth_[static_cast<std::size_t>(y) * width_ + x];
}

std::vector<std::uint8_t> RenderTexture::EncodeToPNG() const {
  return ImageCodec::EncodePng(width_, height_, color_, true);
}

}  // namespace engine
