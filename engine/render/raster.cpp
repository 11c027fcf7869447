#include "engine/render/raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// round(x / 255) for x in [0, 65535].
inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline std::uint32_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
}

// Source-over with straight alpha.
inline void Blend(std::uint8_t* d, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                  std::uint32_t a) {
  if (a == 0) return;
  if (a == 255) {
    d[0] = static_cast<std::uint8_t>(r);
    d[1] = static_cast<std::uint8_t>(g);
    d[2] = static_cast<std::uint8_t>(b);
    d[3] = 255;
    return;
  }
  const std::uint32_t da = d[3];
  const std::uint32_t ia = 255 - a;
  if (da == 255) {
    d[0] = static_cast<std::uint8_t>(Div255(r * a + d[0] * ia));
    d[1] = static_cast<std::uint8_t>(Div255(g * a + d[1] * ia));
    d[2] = static_cast<std::uint8_t>(Div255(b * a + d[2] * ia));
    return;
  }
  // Translucent destination: weight each colour by its own coverage.
  const std::uint32_t dw = da * ia;  // destination weight, scale 255*255
  const std::uint32_t sw = a * 255;
  const std::uint32_t total = sw + dw;
  d[0] = static_cast<std::uint8_t>((r * sw + d[0] * dw + total / 2) / total);
  d[1] = static_cast<std::uint8_t>((g * sw + d[1] * dw + total / 2) / total);
  d[2] = static_cast<std::uint8_t>((b * sw + d[2] * dw + total / 2) / total);
  d[3] = static_cast<std::uint8_t>(Div255(total));
}

// Pixels whose centres fall in [lo, hi): first and one past the last.
inline void Span(float lo, float hi, int clipLo, int clipHi, int& first, int& end) {
  const float f = std::ceil(lo - 0.5f);
  const float e = std::ceil(hi - 0.5f);
  first = f < static_cast<float>(clipLo) ? clipLo : (f > clipHi ? clipHi : static_cast<int>(f));
  end = e > static_cast<float>(clipHi) ? clipHi : (e < clipLo ? clipLo : static_cast<int>(e));
}

bool Finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

}  // namespace

Raster::Raster(RenderTexture& target)
    : width_(target.width()),
      height_(target.height()),
      color_(target.colorBuffer().data()),
      depth_(target.hasDepth() ? target.depthBuffer().data() : nullptr) {
  ResetClipRect();
}

Raster::Raster(Texture2D& target)
    : width_(target.width()),
      height_(target.height()),
      color_(target.data().data()),
      depth_(nullptr) {
  ResetClipRect();
}

void Raster::ResetClipRect() {
  clipX0_ = 0;
  clipY0_ = 0;
  clipX1_ = width_;
  clipY1_ = height_;
}

void Raster::SetClipRect(const Rect& rect) {
  ResetClipRect();
  if (!Finite(rect)) {
    clipX1_ = clipX0_;
    return;
  }
  Span(rect.x, rect.x + rect.width, 0, width_, clipX0_, clipX1_);
  Span(rect.y, rect.y + rect.height, 0, height_, clipY0_, clipY1_);
}

Rect Raster::clipRect() const {
  return Rect(static_cast<float>(clipX0_), static_cast<float>(clipY0_),
              static_cast<float>(std::max(0, clipX1_ - clipX0_)),
              static_cast<float>(std::max(0, clipY1_ - clipY0_)));
}

void Raster::Clear(const Color& color) {
  const std::uint8_t px[4] = {
      static_cast<std::uint8_t>(ToByte(color.r)), static_cast<std::uint8_t>(ToByte(color.g)),
      static_cast<std::uint8_t>(ToByte(color.b)), static_cast<std::uint8_t>(ToByte(color.a))};
  for (int y = clipY0_; y < clipY1_; ++y) {
    std::uint8_t* row = color_ + (static_cast<std::size_t>(y) * width_ + clipX0_) * 4;
    for (int x = clipX0_; x < clipX1_; ++x, row += 4) std::copy(px, px + 4, row);
  }
  ClearDepth();
}

void Raster::ClearDepth() {
  if (depth_) std::fill(depth_, depth_ + static_cast<std::size_t>(width_) * height_, 1.0f);
}

void Raster::FillRect(const Rect& rect, const Color& color) {
  if (!Finite(rect)) return;
  int x0, x1, y0, y1;
  Span(rect.x, rect.x + rect.width, clipX0_, clipX1_, x0, x1);
  Span(rect.y, rect.y + rect.height, clipY0_, clipY1_, y0, y1);
  const std::uint32_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);
  const std::uint32_t a = ToByte(color.a);
  if (a == 0) return;
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* p = color_ + (static_cast<std::size_t>(y) * width_ + x0) * 4;
    for (int x = x0; x < x1; ++x, p += 4) Blend(p, r, g, b, a);
  }
}

void Raster::DrawTexture(const Rect& dest, const Texture2D& texture, const Rect& uvRect,
                         const Color& tint, FilterMode filter) {
  const float tw = static_cast<float>(texture.width());
  const float th = static_cast<float>(texture.height());
  const float sx = uvRect.x * tw, sy = uvRect.y * th;
  const float sw = uvRect.width * tw, sh = uvRect.height * th;
  auto clampSpan = [](float a, float b, int size, int& lo, int& hi) {
    const float mn = std::min(a, b), mx = std::max(a, b);
    lo = static_cast<int>(std::clamp(std::floor(mn), 0.0f, static_cast<float>(size - 1)));
    hi = static_cast<int>(
        std::clamp(std::ceil(mx), static_cast<float>(lo + 1), static_cast<float>(size)));
  };
  int cx0, cx1, cy0, cy1;
  clampSpan(sx, sx + sw, texture.width(), cx0, cx1);
  clampSpan(sy, sy + sh, texture.height(), cy0, cy1);
  Blit(dest, texture, sx, sy, sw, sh, cx0, cy0, cx1, cy1, tint, filter);
}

void Raster::DrawSprite(const Rect& dest, const Sprite& sprite, const Color& tint,
                        FilterMode filter) {
  const Rect& r = sprite.rect();
  const int cx0 = static_cast<int>(std::floor(r.x)), cy0 = static_cast<int>(std::floor(r.y));
  const int cx1 = std::max(cx0 + 1, static_cast<int>(std::ceil(r.x + r.width)));
  const int cy1 = std::max(cy0 + 1, static_cast<int>(std::ceil(r.y + r.height)));
  Blit(dest, *sprite.texture(), r.x, r.y, r.width, r.height, cx0, cy0, cx1, cy1, tint, filter);
}

void Raster::Blit(const Rect& dest, const Texture2D& texture, float srcX, float srcY, float srcW,
                  float srcH, int clampX0, int clampY0, int clampX1, int clampY1, const Color& tint,
                  FilterMode filter) {
  if (!Finite(dest) || !std::isfinite(srcX) || !std::isfinite(srcY) || !std::isfinite(srcW) ||
      !std::isfinite(srcH) || dest.width == 0.0f || dest.height == 0.0f)
    return;
  // A negative size mirrors: normalise the destination, flip the source.
  Rect d = dest;
  if (d.width < 0) d = Rect(d.x + d.width, d.y, -d.width, d.height), srcX += srcW, srcW = -srcW;
  if (d.height < 0) d = Rect(d.x, d.y + d.height, d.width, -d.height), srcY += srcH, srcH = -srcH;
  int x0, x1, y0, y1;
  Span(d.x, d.x + d.width, clipX0_, clipX1_, x0, x1);
  Span(d.y, d.y + d.height, clipY0_, clipY1_, y0, y1);
  if (x0 >= x1 || y0 >= y1) return;

  const std::uint32_t tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b);
  const std::uint32_t ta = ToByte(tint.a);
  if (ta == 0) return;
  const bool plain = tr == 255 && tg == 255 && tb == 255 && ta == 255;

  const bool bilinear = filter == FilterMode::Bilinear;
  const std::uint8_t* tex = texture.data().data();
  const int texW = texture.width();
  const float stepX = srcW / d.width, stepY = srcH / d.height;

  // Column tables are shared by every row of the quad.
  const int cols = x1 - x0;
  std::vector<int> col0(cols), col1(cols);
  std::vector<std::uint32_t> colF(cols);
  for (int i = 0; i < cols; ++i) {
    float s = srcX + (static_cast<float>(x0 + i) + 0.5f - d.x) * stepX;
    if (bilinear) {
      s = std::clamp(s - 0.5f, static_cast<float>(clampX0), static_cast<float>(clampX1 - 1));
      const int c = static_cast<int>(s);
      col0[i] = c * 4;
      col1[i] = std::min(c + 1, clampX1 - 1) * 4;
      colF[i] = static_cast<std::uint32_t>((s - static_cast<float>(c)) * 256.0f + 0.5f);
    } else {
      const int c = std::clamp(static_cast<int>(std::floor(s)), clampX0, clampX1 - 1);
      col0[i] = col1[i] = c * 4;
      colF[i] = 0;
    }
  }

  for (int y = y0; y < y1; ++y) {
    float t = srcY + (static_cast<float>(y) + 0.5f - d.y) * stepY;
    int r0, r1;
    std::uint32_t fy = 0;
    if (bilinear) {
      t = std::clamp(t - 0.5f, static_cast<float>(clampY0), static_cast<float>(clampY1 - 1));
      r0 = static_cast<int>(t);
      r1 = std::min(r0 + 1, clampY1 - 1);
      fy = static_cast<std::uint32_t>((t - static_cast<float>(r0)) * 256.0f + 0.5f);
    } else {
      r0 = r1 = std::clamp(static_cast<int>(std::floor(t)), clampY0, clampY1 - 1);
    }
    const std::uint8_t* row0 = tex + static_cast<std::size_t>(r0) * texW * 4;
    const std::uint8_t* row1 = tex + static_cast<std::size_t>(r1) * texW * 4;
    std::uint8_t* out = color_ + (static_cast<std::size_t>(y) * width_ + x0) * 4;
    for (int i = 0; i < cols; ++i, out += 4) {
      std::uint32_t c[4];
      const std::uint32_t fx = colF[i];
      if (fx == 0 && fy == 0) {
        const std::uint8_t* p = row0 + col0[i];
        c[0] = p[0], c[1] = p[1], c[2] = p[2], c[3] = p[3];
      } else {
        const std::uint8_t *p00 = row0 + col0[i], *p10 = row0 + col1[i];
        const std::uint8_t *p01 = row1 + col0[i], *p11 = row1 + col1[i];
        const std::uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy);
        const std::uint32_t w01 = (256 - fx) * fy, w11 = fx * fy;
        if ((p00[3] & p10[3] & p01[3] & p11[3]) == 255) {
          for (int k = 0; k < 3; ++k)
            c[k] = (p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11 + 32768) >> 16;
          c[3] = 255;
        } else {
          // Weight colours by alpha, so the colour of transparent texels
          // (often white or black in exported images) never fringes edges.
          const std::uint64_t a00 = std::uint64_t{w00} * p00[3], a10 = std::uint64_t{w10} * p10[3];
          const std::uint64_t a01 = std::uint64_t{w01} * p01[3], a11 = std::uint64_t{w11} * p11[3];
          const std::uint64_t sum = a00 + a10 + a01 + a11;
          c[3] = static_cast<std::uint32_t>((sum + 32768) >> 16);
          if (c[3] == 0) continue;
          for (int k = 0; k < 3; ++k)
            c[k] = static_cast<std::uint32_t>(
                (p00[k] * a00 + p10[k] * a10 + p01[k] * a01 + p11[k] * a11 + sum / 2) / sum);
        }
      }
      if (!plain) {
        c[0] = Div255(c[0] * tr);
        c[1] = Div255(c[1] * tg);
        c[2] = Div255(c[2] * tb);
        c[3] = Div255(c[3] * ta);
      }
      Blend(out, c[0], c[1], c[2], c[3]);
    }
  }
}

void Raster::DrawTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                          DepthMode depth) {
  for (const Vector3* v : {&a, &b, &c})
    if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return;
  const std::uint32_t cr = ToByte(color.r), cg = ToByte(color.g), cb = ToByte(color.b);
  const std::uint32_t ca = ToByte(color.a);
  if (ca == 0 && !depth.write) return;

  // Edge functions in double: screen coordinates of a phone fit easily.
  double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
  double az = a.z, bz = b.z, cz = c.z;
  double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (std::abs(area) < 1e-12) return;
  if (area < 0) {
    std::swap(bx, cx), std::swap(by, cy), std::swap(bz, cz);
    area = -area;
  }
  int minX = static_cast<int>(std::floor(std::min({ax, bx, cx})));
  int maxX = static_cast<int>(std::ceil(std::max({ax, bx, cx})));
  int minY = static_cast<int>(std::floor(std::min({ay, by, cy})));
  int maxY = static_cast<int>(std::ceil(std::max({ay, by, cy})));
  minX = std::max(minX, clipX0_), maxX = std::min(maxX, clipX1_ - 1);
  minY = std::max(minY, clipY0_), maxY = std::min(maxY, clipY1_ - 1);
  if (minX > maxX || minY > maxY) return;

  struct Edge {
    double x0, y0, dx, dy;
    bool topLeft;
    double At(double px, double py) const { return dx * (py - y0) - dy * (px - x0); }
  };
  // Counter-clockwise (y up): the inside is left of each edge. Top and left
  // edges own the pixels exactly on them, so shared edges draw once.
  auto edge = [](double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    return Edge{x0, y0, dx, dy, dy < 0 || (dy == 0 && dx < 0)};
  };
  const Edge e0 = edge(bx, by, cx, cy);  // weight of a
  const Edge e1 = edge(cx, cy, ax, ay);  // weight of b
  const Edge e2 = edge(ax, ay, bx, by);  // weight of c
  const bool testDepth = depth_ && depth.test;
  const bool writeDepth = depth_ && depth.write;
  const double inv = 1.0 / area;

  for (int py = minY; py <= maxY; ++py) {
    const double yc = py + 0.5;
    double w0 = e0.At(minX + 0.5, yc), w1 = e1.At(minX + 0.5, yc), w2 = e2.At(minX + 0.5, yc);
    // Stepping one pixel right changes each edge function by -dy.
    std::uint8_t* out = color_ + (static_cast<std::size_t>(py) * width_ + minX) * 4;
    float* z = depth_ ? depth_ + static_cast<std::size_t>(py) * width_ + minX : nullptr;
    for (int px = minX; px <= maxX;
         ++px, out += 4, w0 -= e0.dy, w1 -= e1.dy, w2 -= e2.dy, z = z ? z + 1 : z) {
      if (w0 < 0 || (w0 == 0 && !e0.topLeft)) continue;
      if (w1 < 0 || (w1 == 0 && !e1.topLeft)) continue;
      if (w2 < 0 || (w2 == 0 && !e2.topLeft)) continue;
      if (depth_) {
        const float pz = static_cast<float>((w0 * az + w1 * bz + w2 * cz) * inv);
        if (testDepth && pz > *z) continue;
        if (writeDepth) *z = pz;
      }
      Blend(out, cr, cg, cb, ca);
    }
  }
}

void Raster::DrawLine(const Vector3& from, const Vector3& to, float width, const Color& color,
                      DepthMode depth) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!(length >= 1e-3f) || !(width > 0.0f) || !std::isfinite(length)) return;
  const float nx = -dy / length * width * 0.5f, ny = dx / length * width * 0.5f;
  const Vector3 a(from.x + nx, from.y + ny, from.z), b(from.x - nx, from.y - ny, from.z);
  const Vector3 c(to.x - nx, to.y - ny, to.z), d(to.x + nx, to.y + ny, to.z);
  DrawTriangle(a, b, c, color, depth);
  DrawTriangle(a, c, d, color, depth);
}

void Raster::DrawText(std::string_view text, const Rect& rect, Font& font,
                      const TextSettings& settings, const Color& color) {
  const TextLayout layout = TextLayout::Build(font, text, settings, rect.width);
  DrawLayout(layout, rect, font, settings, color);
}

void Raster::DrawLayout(const TextLayout& layout, const Rect& rect, Font& font,
                        const TextSettings& settings, const Color& color) {
  if (!Finite(rect) || layout.lines().empty()) return;
  const std::uint32_t cr = ToByte(color.r), cg = ToByte(color.g), cb = ToByte(color.b);
  const std::uint32_t ca = ToByte(color.a);
  if (ca == 0) return;

  const int column = static_cast<int>(settings.alignment) % 3;  // left, center, right
  const int row = static_cast<int>(settings.alignment) / 3;     // upper, middle, lower
  float top = rect.y + rect.height;
  if (row == 1) top = rect.y + (rect.height + layout.height()) * 0.5f;
  if (row == 2) top = rect.y + layout.height();

  const int size = layout.fontSize();
  for (std::size_t i = 0; i < layout.lines().size(); ++i) {
    const auto& line = layout.lines()[i];
    float left = rect.x;
    if (column == 1) left = rect.x + (rect.width - line.width) * 0.5f;
    if (column == 2) left = rect.x + rect.width - line.width;
    const int baseline = static_cast<int>(
        std::lround(top - layout.ascent() - static_cast<float>(i) * layout.lineHeight()));
    for (const auto& placed : line.glyphs) {
      const Font::Glyph& g = font.GetGlyph(placed.codepoint, size);
      if (g.coverage.empty()) continue;
      const int gx = static_cast<int>(std::lround(left + placed.x)) + g.left;
      const int gTop = baseline + g.top - 1;  // pixel row of the bitmap's first row
      const int firstCol = std::max(0, clipX0_ - gx);
      const int endCol = std::min(g.width, clipX1_ - gx);
      if (firstCol >= endCol) continue;
      for (int r = 0; r < g.height; ++r) {
        const int py = gTop - r;
        if (py < clipY0_ || py >= clipY1_) continue;
        const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(r) * g.width;
        std::uint8_t* out = color_ + (static_cast<std::size_t>(py) * width_ + gx + firstCol) * 4;
        for (int k = firstCol; k < endCol; ++k, out += 4) {
          const std::uint32_t a = ca == 255 ? cov[k] : Div255(cov[k] * ca);
          Blend(out, cr, cg, cb, a);
        }
      }
    }
  }
}

}  // namespace engine
