/*
 * Stores four bytes per pixel whatever the format, and converts to floats or premultiplied words
 * on the way out. Each change made here marks the premultiplied copy stale, and
 * PremultipliedPixels rebuilds it whole when next asked. The version counter is separate: Apply,
 * LoadImage and Reinitialize advance it, but the pixel setters and ReadPixels do not, so readers
 * that compare versions see such edits only after Apply.
 */
#include "engine/render/texture2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/image_codec.h"
#include "engine/render/render_texture.h"

namespace engine {

namespace {

// The early returns keep the cast in range, since converting a float that does not fit a byte is
// undefined. The added half rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // NaN too
  if (v >= 1.0f) return 255;
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

Color ToColor(const std::uint8_t* p) {
  constexpr float k = 1.0f / 255.0f;
  return Color(p[0] * k, p[1] * k, p[2] * k, p[3] * k);
}

bool SizeOk(int width, int height) {
  return width > 0 && height > 0 && width <= ImageCodec::kMaxSide && height <= ImageCodec::kMaxSide;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(width),
      height_(height),
      format_(format),
      pixels_(static_cast<std::size_t>(width) * height * 4, 0) {
  // Over the zero fill this sets alpha to 255 for RGB24, so such a texture starts opaque black and
  // an RGBA32 one transparent.
  Changed();
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format) {
  if (!SizeOk(width, height)) return nullptr;
  return std::shared_ptr<Texture2D>(new Texture2D(width, height, format));
}

void Texture2D::Changed() {
  premultipliedDirty_ = true;
  if (format_ != TextureFormat::RGB24) return;
  for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return ToColor(&pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  premultipliedDirty_ = true;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  // Applies the RGB24 rule to this pixel alone, which spares a single write the sweep over the
  // whole texture in Changed.
  p[3] = format_ == TextureFormat::RGB24 ? 255 : ToByte(color.a);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> colors(static_cast<std::size_t>(width_) * height_);
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = ToColor(&pixels_[i * 4]);
  return colors;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
  if (colors.size() != static_cast<std::size_t>(width_) * height_) return false;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    std::uint8_t* p = &pixels_[i * 4];
    p[0] = ToByte(colors[i].r);
    p[1] = ToByte(colors[i].g);
    p[2] = ToByte(colors[i].b);
    p[3] = ToByte(colors[i].a);
  }
  // For RGB24 this overwrites the alpha values just stored, so it has to come after the loop.
  Changed();
  return true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> colors(static_cast<std::size_t>(width_) * height_);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const std::uint8_t* p = &pixels_[i * 4];
    colors[i] = Color32(p[0], p[1], p[2], p[3]);
  }
  return colors;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
  if (colors.size() != static_cast<std::size_t>(width_) * height_) return false;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    std::uint8_t* p = &pixels_[i * 4];
    p[0] = colors[i].r;
    p[1] = colors[i].g;
    p[2] = colors[i].b;
    p[3] = colors[i].a;
  }
  Changed();
  return true;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  auto axis = [](float t, int size, int& i0, int& i1, float& f) {
    // Texel i has its centre at i + 0.5, hence the half taken off. With 4 columns, t = 0.5 gives p
    // = 1.5, an even mix of columns 1 and 2; t = 0 gives -0.5, clamped to 0 below. A NaN or
    // infinite t reads the first texel.
    float p = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) * size - 0.5f : 0.0f;
    p = std::clamp(p, 0.0f, static_cast<float>(size - 1));
    i0 = static_cast<int>(p);
    // At the last texel both indices are the same, so the neighbour read stays inside the row.
    i1 = std::min(i0 + 1, size - 1);
    f = p - static_cast<float>(i0);
  };
  int x0, x1, y0, y1;
  float fx, fy;
  axis(u, width_, x0, x1, fx);
  axis(v, height_, y0, y1, fy);
  auto at = [&](int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; };
  const std::uint8_t *p00 = at(x0, y0), *p10 = at(x1, y0), *p01 = at(x0, y1), *p11 = at(x1, y1);
  float out[4];
  for (int c = 0; c < 4; ++c) {
    const float bottom = p00[c] + (p10[c] - p00[c]) * fx;
    const float top = p01[c] + (p11[c] - p01[c]) * fx;
    out[c] = (bottom + (top - bottom) * fy) / 255.0f;
  }
  return Color(out[0], out[1], out[2], out[3]);
}

void Texture2D::Apply() {
  ++version_;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
  auto decoded = ImageCodec::Decode(bytes);
  if (!decoded.ok()) return false;
  ImageCodec::Image& image = *decoded;
  width_ = image.width;
  height_ = image.height;
  // Must be set before Changed, which reads the format to decide whether alpha is forced to 255.
  format_ = image.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  pixels_ = std::move(image.rgba);
  Changed();
  ++version_;
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  return ImageCodec::EncodePng(width_, height_, pixels_, format_ == TextureFormat::RGBA32);
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
  return ImageCodec::EncodeJpg(width_, height_, pixels_, quality);
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  if (!SizeOk(width, height)) return false;
  width_ = width;
  height_ = height;
  format_ = format;
  // Here assign zeroes every byte, where a resize would keep old pixels in the part that overlaps.
  pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
  Changed();
  ++version_;
  return true;
}

void Texture2D::ReadPixels(const RenderTexture& from, const Rect& source, int destX, int destY) {
  // Both edges are floored, then clamped: x 1.5 with width 2 runs from 1 up to but not including
  // 3, so columns 1 and 2 are copied.
  const int sx0 = std::clamp(static_cast<int>(std::floor(source.x)), 0, from.width());
  const int sy0 = std::clamp(static_cast<int>(std::floor(source.y)), 0, from.height());
  const int sx1 =
      std::clamp(static_cast<int>(std::floor(source.x + source.width)), 0, from.width());
  const int sy1 =
      std::clamp(static_cast<int>(std::floor(source.y + source.height)), 0, from.height());
  const auto src = from.colorBuffer();
  for (int sy = sy0; sy < sy1; ++sy) {
    // Offsets count from the clamped corner. A source that starts at y -5 puts row 0 at destY, not
    // at destY + 5.
    const int dy = destY + (sy - sy0);
    if (dy < 0 || dy >= height_) continue;
    for (int sx = sx0; sx < sx1; ++sx) {
      const int dx = destX + (sx - sx0);
      if (dx < 0 || dx >= width_) continue;
      std::memcpy(&pixels_[(static_cast<std::size_t>(dy) * width_ + dx) * 4],
                  &src[(static_cast<std::size_t>(sy) * from.width() + sx) * 4], 4);
    }
  }
  Changed();
}

std::span<const std::uint32_t> Texture2D::PremultipliedPixels() const {
  // The writable data() raises this flag when the span is taken, not when it is written through,
  // so edits made after this call need a newly taken span. The result points into the cached
  // vector, which a later rebuild overwrites or reallocates.
  if (premultipliedDirty_) {
    premultiplied_.resize(static_cast<std::size_t>(width_) * height_);
    for (std::size_t i = 0; i < premultiplied_.size(); ++i) {
      const std::uint8_t* p = &pixels_[i * 4];
      const std::uint32_t a = p[3];
      auto mul = [a](std::uint32_t c) {
        // Divides by 255 with rounding, using shifts only: c = 255 and a = 128 give x = 32768, and
        // (32768 + 128) >> 8 = 128.
        const std::uint32_t x = c * a + 128;
        return (x + (x >> 8)) >> 8;
      };
      premultiplied_[i] = mul(p[0]) | (mul(p[1]) << 8) | (mul(p[2]) << 16) | (a << 24);
    }
    premultipliedDirty_ = false;
  }
  return premultiplied_;
}

}  // namespace engine
