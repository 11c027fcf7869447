/*
 * Draws rectangles, images, triangles, lines and text in software into a borrowed buffer of 8-bit
 * red, green, blue, alpha pixels whose y axis points up. Images go through Blit, which builds
 * column tables once and then emits row after row; triangles and lines go through FillTriangle,
 * which calls a shading function per covered pixel; text goes through DrawLayout. All of them stay
 * inside the current clip rectangle and call Touch before writing pixels. The destination holds
 * straight alpha while texels are read premultiplied, so there are two blend paths, Blend and
 * BlendPremultiplied.
 */
#include "engine/render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

namespace engine {

namespace {

// round(x / 255) for x in [0, 65535].
inline std::uint32_t Div255(std::uint32_t x) {
  // Replaces the division by shifts. For 255 * 255 = 65025: adding 128 gives 65153, its high byte
  // 254 is added to make 65407, and the final shift yields 255.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline std::uint32_t ToByte(float v) {
  // Written as a negated comparison so that NaN also ends up as 0 and never reaches the cast. In
  // range, 0.5 becomes 127.5 + 0.5 = 128.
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
  // Over an opaque pixel the two weights add up to 255, so each sum is at most 255 * 255 and fits
  // Div255; the alpha byte can stay as it is.
  if (da == 255) {
    d[0] = static_cast<std::uint8_t>(Div255(r * a + d[0] * ia));
    d[1] = static_cast<std::uint8_t>(Div255(g * a + d[1] * ia));
    d[2] = static_cast<std::uint8_t>(Div255(b * a + d[2] * ia));
    return;
  }
  // Translucent destination: weight each colour by its own coverage.
  const std::uint32_t dw = da * ia;  // destination weight, scale 255*255
  const std::uint32_t sw = a * 255;
  // Not zero here, because a is at least 1. Over an empty pixel (da = 0) dw vanishes, so the
  // result is exactly the source colour with alpha a.
  const std::uint32_t total = sw + dw;
  d[0] = static_cast<std::uint8_t>((r * sw + d[0] * dw + total / 2) / total);
  d[1] = static_cast<std::uint8_t>((g * sw + d[1] * dw + total / 2) / total);
  d[2] = static_cast<std::uint8_t>((b * sw + d[2] * dw + total / 2) / total);
  d[3] = static_cast<std::uint8_t>(Div255(total));
}

// Pixels whose centres fall in [lo, hi): first and one past the last.
inline void Span(float lo, float hi, int clipLo, int clipHi, int& first, int& end) {
  // Pixel i has its centre at i + 0.5. For [1.5, 3.5) this gives first = 1 and end = 3, so pixels
  // 1 and 2; a neighbour starting at 3.5 begins with pixel 3, with no gap or overlap.
  const float f = std::ceil(lo - 0.5f);
  const float e = std::ceil(hi - 0.5f);
  // Compared as floats before the cast, since a value far off screen would not fit an int. A span
  // with hi below lo can come out with end below first, which callers treat as empty.
  first = f < static_cast<float>(clipLo) ? clipLo : (f > clipHi ? clipHi : static_cast<int>(f));
  end = e > static_cast<float>(clipHi) ? clipHi : (e < clipLo ? clipLo : static_cast<int>(e));
}

// Two 8-bit lanes per word (bytes 0 and 2): the pixel's red and blue, or,
// shifted down by 8, its green and alpha.
constexpr std::uint32_t kLanes = 0x00FF00FF;

// Per lane: round(lane * k / 255), k in 0..255.
inline std::uint32_t MulLanes(std::uint32_t lanes, std::uint32_t k) {
  // A lane reaches at most 255 * 255 + 128 = 65153, so nothing carries into the lane above. The
  // next line is Div255 done on both lanes at once.
  std::uint32_t t = lanes * k + 0x00800080;
  return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

// Every channel of a packed pixel times k / 255.
inline std::uint32_t MulPixel(std::uint32_t p, std::uint32_t k) {
  return MulLanes(p & kLanes, k) | (MulLanes((p >> 8) & kLanes, k) << 8);
}

// a + (b - a) * f / 256 per channel, f in 0..256.
inline std::uint32_t LerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  // The weights sum to 256, so a lane peaks at 255 * 256 = 65280 and stays within its 16 bits.
  // Equal inputs come back unchanged, and f = 256 returns b exactly.
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
  const std::uint32_t ga = ((((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) >> 8) & kLanes;
  return rb | (ga << 8);
}

inline std::uint32_t Load(const std::uint8_t* p) {
  std::uint32_t v;
  // memcpy lets the four bytes be read as one word whatever their alignment. The shifts used on
  // such words expect red in the lowest byte and alpha in the highest.
  std::memcpy(&v, p, 4);
  return v;
}

inline void Store(std::uint8_t* p, std::uint32_t v) {
  std::memcpy(p, &v, 4);
}

// Source-over of a premultiplied source onto a straight-alpha destination.
inline void BlendPremultiplied(std::uint8_t* d, std::uint32_t s) {
  const std::uint32_t sa = s >> 24;
  if (sa == 255) {
    Store(d, s);
    return;
  }
  // In a premultiplied pixel no colour exceeds the alpha, so alpha 0 means the whole word is 0.
  // This early return therefore also keeps the division by sa below from seeing zero.
  if (s == 0) return;
  if (d[3] == 255) {
    // Source channels are at most sa and the scaled destination at most 255 - sa, so the plain
    // word addition cannot carry from one channel into the next.
    Store(d, (s + MulPixel(Load(d), 255 - sa)) | 0xFF000000u);
    return;
  }
  // Translucent destination: back to straight colour for the general blend.
  auto un = [sa](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + sa / 2) / sa); };
  Blend(d, un(s & 0xFF), un((s >> 8) & 0xFF), un((s >> 16) & 0xFF), sa);
}

// What every row of one Blit shares. The pointers are borrowed from the texture and from vectors
// local to Blit, so a job must not outlive that call. Table entries are absolute texel columns,
// which is why scratch is as wide as the texture although only [colLo, colHi) is filled.
struct BlitJob {
  const std::uint32_t* texels;  // premultiplied, rows bottom-up
  int texWidth;
  const std::uint32_t* col0;
  const std::uint32_t* col1;
  const std::uint32_t* colF;
  int cols;
  std::uint32_t colLo, colHi;  // texel columns the tables reach, end exclusive
  std::uint32_t* scratch;      // one blended texel row, texWidth entries
  std::uint32_t tint[4];       // premultiplied factors, 0..255
};

inline std::uint32_t TintPixel(std::uint32_t s, const std::uint32_t* t) {
  // Texel and tint are both premultiplied, so one multiplication per channel keeps the result
  // premultiplied. A texel channel of 128 with factor 128 becomes 64.
  return Div255((s & 0xFF) * t[0]) | (Div255(((s >> 8) & 0xFF) * t[1]) << 8) |
         (Div255(((s >> 16) & 0xFF) * t[2]) << 16) | (Div255((s >> 24) * t[3]) << 24);
}

#if defined(__SSE2__)
// Per 16-bit lane: round(x / 255) for x in [0, 65025].
inline __m128i Div255Lanes(__m128i x) {
  // The largest input gives 65025 + 128 = 65153, which still fits an unsigned 16-bit lane; the
  // shifts are the logical kind, so large lanes are not taken as negative.
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels' channels in 16-bit lanes: a * (256 - f) + b * f, over 256.
inline __m128i LerpLanes(__m128i a, __m128i b, __m128i f) {
  // The same arithmetic as LerpPixel, so pixels done in groups of four match those done singly.
  // Keeping the low 16 bits of each product is enough, as it never exceeds 65280.
  const __m128i g = _mm_sub_epi16(_mm_set1_epi16(256), f);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, g), _mm_mullo_epi16(b, f)), 8);
}

// Premultiplied source over an opaque destination, two pixels in 16-bit lanes.
inline __m128i OverLanes(__m128i s, __m128i d) {
  // Lane 3 of each pixel is its alpha; the two shuffles spread it over that pixel's four lanes so
  // one multiplication weights every channel.
  __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  return _mm_add_epi16(s, Div255Lanes(_mm_mullo_epi16(d, inv)));
}
#endif

// The two texel rows blended by fy into job.scratch (the columns in use).
void BlendRows(const BlitJob& job, const std::uint32_t* row0, const std::uint32_t* row1,
               std::uint32_t fy) {
  // Starts at the first column the tables use; entries of scratch outside the range keep old
  // values and are not read.
  std::uint32_t k = job.colLo;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i f = _mm_set1_epi16(static_cast<short>(fy));
  // Only whole groups of four are loaded, so no read passes colHi. Interleaving with zero widens
  // bytes to the 16-bit lanes that LerpLanes needs.
  for (; k + 4 <= job.colHi; k += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + k));
    const __m128i lo = LerpLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), f);
    const __m128i hi = LerpLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), f);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(job.scratch + k), _mm_packus_epi16(lo, hi));
  }
#endif
  // Finishes the last columns, up to three, or does the entire range when SSE2 is not available.
  for (; k < job.colHi; ++k) job.scratch[k] = LerpPixel(row0[k], row1[k], fy);
}

// One output row from a blended texel row: columns, tint, blend.
template <bool kTinted>
void BlitSpan(const BlitJob& job, const std::uint32_t* src, std::uint8_t* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // One register holds two pixels, so the four factors appear twice.
  const __m128i tint =
      _mm_setr_epi16(static_cast<short>(job.tint[0]), static_cast<short>(job.tint[1]),
                     static_cast<short>(job.tint[2]), static_cast<short>(job.tint[3]),
                     static_cast<short>(job.tint[0]), static_cast<short>(job.tint[1]),
                     static_cast<short>(job.tint[2]), static_cast<short>(job.tint[3]));
  for (; i + 4 <= job.cols; i += 4) {
    const std::uint32_t* c0 = job.col0 + i;
    const std::uint32_t* c1 = job.col1 + i;
    const std::uint32_t* f = job.colF + i;
    // The four columns need not be adjacent, so they are fetched one by one through the tables.
    // With point filtering both tables agree and the fraction is 0, which makes the blend below a
    // plain copy.
    const __m128i a = _mm_setr_epi32(static_cast<int>(src[c0[0]]), static_cast<int>(src[c0[1]]),
                                     static_cast<int>(src[c0[2]]), static_cast<int>(src[c0[3]]));
    const __m128i b = _mm_setr_epi32(static_cast<int>(src[c1[0]]), static_cast<int>(src[c1[1]]),
                                     static_cast<int>(src[c1[2]]), static_cast<int>(src[c1[3]]));
    const __m128i flo =
        _mm_setr_epi16(static_cast<short>(f[0]), static_cast<short>(f[0]), static_cast<short>(f[0]),
                       static_cast<short>(f[0]), static_cast<short>(f[1]), static_cast<short>(f[1]),
                       static_cast<short>(f[1]), static_cast<short>(f[1]));
    const __m128i fhi =
        _mm_setr_epi16(static_cast<short>(f[2]), static_cast<short>(f[2]), static_cast<short>(f[2]),
                       static_cast<short>(f[2]), static_cast<short>(f[3]), static_cast<short>(f[3]),
                       static_cast<short>(f[3]), static_cast<short>(f[3]));
    __m128i lo = LerpLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), flo);
    __m128i hi = LerpLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), fhi);
    if constexpr (kTinted) {
      lo = Div255Lanes(_mm_mullo_epi16(lo, tint));
      hi = Div255Lanes(_mm_mullo_epi16(hi, tint));
    }
    std::uint8_t* o = out + i * 4;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o));
    // True only when all four destination pixels have alpha 255, the one case OverLanes handles.
    const bool destOpaque =
        _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) == 0xFFFF;
    // One translucent pixel sends the whole group through the scalar blend, which handles every
    // destination alpha.
    if (!destOpaque) {
      alignas(16) std::uint32_t px[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(px), _mm_packus_epi16(lo, hi));
      for (int k = 0; k < 4; ++k) BlendPremultiplied(o + k * 4, px[k]);
      continue;
    }
    lo = OverLanes(lo, _mm_unpacklo_epi8(d, zero));
    hi = OverLanes(hi, _mm_unpackhi_epi8(d, zero));
    const __m128i result = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), result);
  }
#endif
  // Continues from where the vector loop stopped, with matching arithmetic, so there is no visible
  // seam between the two.
  for (; i < job.cols; ++i) {
    std::uint32_t s = LerpPixel(src[job.col0[i]], src[job.col1[i]], job.colF[i]);
    if constexpr (kTinted) s = TintPixel(s, job.tint);
    BlendPremultiplied(out + i * 4, s);
  }
}

bool Finite(const Rect& r) {
  // NaN would fail both range tests in Span and reach its cast to int, so callers check here
  // first.
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

}  // namespace

// Keeps raw pointers into the target's buffers: the target must outlive this object and its
// buffers must not move. Without a depth buffer depth_ is null, and depth tests and writes are
// skipped.
Raster::Raster(RenderTexture& target)
    : width_(target.width()),
      height_(target.height()),
      color_(target.colorBuffer().data()),
      depth_(target.hasDepth() ? target.depthBuffer().data() : nullptr) {
  ResetClipRect();
}

// A texture target has no depth, so triangles drawn to it simply cover one another in call order.
Raster::Raster(Texture2D& target)
    : textureTarget_(&target),
      width_(target.width()),
      height_(target.height()),
      color_(target.data().data()),
      depth_(nullptr) {
  ResetClipRect();
}

void Raster::Touch() {
  // The returned data is dropped; the call is made for its effect on the texture, once per drawing
  // operation and before any pixel changes.
  if (textureTarget_) textureTarget_->data();
}

void Raster::ResetClipRect() {
  clipX0_ = 0;
  clipY0_ = 0;
  clipX1_ = width_;
  clipY1_ = height_;
}

void Raster::SetClipRect(const Rect& rect) {
  // Each call replaces the previous clip rectangle instead of narrowing it; the result is still
  // limited to the target.
  ResetClipRect();
  if (!Finite(rect)) {
    // A rectangle that is not finite leaves an empty clip, so nothing is drawn, rather than no
    // clip at all.
    clipX1_ = clipX0_;
    return;
  }
  Span(rect.x, rect.x + rect.width, 0, width_, clipX0_, clipX1_);
  Span(rect.y, rect.y + rect.height, 0, height_, clipY0_, clipY1_);
}

Rect Raster::clipRect() const {
  // Reports the whole pixels in use, not the rectangle that was passed in. A negative width can
  // leave the end before the start, and this is reported as size 0.
  return Rect(static_cast<float>(clipX0_), static_cast<float>(clipY0_),
              static_cast<float>(std::max(0, clipX1_ - clipX0_)),
              static_cast<float>(std::max(0, clipY1_ - clipY0_)));
}

// Replaces pixels instead of blending, alpha included. Colour is limited to the clip rectangle,
// while ClearDepth resets the entire depth buffer.
void Raster::Clear(const Color& color) {
  Touch();
  const std::uint32_t word =
      ToByte(color.r) | (ToByte(color.g) << 8) | (ToByte(color.b) << 16) | (ToByte(color.a) << 24);
  if (clipX0_ < clipX1_ && clipY0_ < clipY1_) {
    const std::size_t rowBytes = static_cast<std::size_t>(clipX1_ - clipX0_) * 4;
    std::uint8_t* first = color_ + (static_cast<std::size_t>(clipY0_) * width_ + clipX0_) * 4;
    // Only the first row is written pixel by pixel; the other rows are copied from it.
    for (int x = clipX0_; x < clipX1_; ++x) Store(first + (x - clipX0_) * 4, word);
    for (int y = clipY0_ + 1; y < clipY1_; ++y)
      std::memcpy(color_ + (static_cast<std::size_t>(y) * width_ + clipX0_) * 4, first, rowBytes);
  }
  ClearDepth();
}

void Raster::ClearDepth() {
  // Smaller depths are nearer, so after this anything with a depth up to 1 passes the test.
  if (depth_) std::fill(depth_, depth_ + static_cast<std::size_t>(width_) * height_, 1.0f);
}

void Raster::FillRect(const Rect& rect, const Color& color) {
  if (!Finite(rect)) return;
  Touch();
  int x0, x1, y0, y1;
  // Clipping happens here, so the loops below need no checks. A negative width or height gives an
  // empty span and draws nothing, unlike Blit, which mirrors.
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
  // From fractions of the texture to texels: on a texture 8 wide, x = 0.25 and width = 0.5 become
  // start 2 and width 4, and clampSpan allows columns [2, 6).
  const float sx = uvRect.x * tw, sy = uvRect.y * th;
  const float sw = uvRect.width * tw, sh = uvRect.height * th;
  auto clampSpan = [](float a, float b, int size, int& lo, int& hi) {
    // Ordering the ends first lets mirrored uv rectangles through. The range keeps at least one
    // texel, so uv values beyond the texture repeat its edge texel instead of wrapping round.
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
  // Rounded outwards, so a rect from 2.5 with width 3 may sample [2, 6). Filtering cannot go
  // beyond that range, which keeps neighbouring images in the same texture from bleeding in. The
  // range is not clamped to the texture here, so the sprite's rect has to lie inside it.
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
  Touch();
  // A negative size mirrors: normalise the destination, flip the source.
  Rect d = dest;
  // For x = 10 and width = -4 the destination becomes x = 6, width 4, and a source from 0 with
  // width 8 becomes a start of 8 with width -8, so sampling runs backwards.
  if (d.width < 0) d = Rect(d.x + d.width, d.y, -d.width, d.height), srcX += srcW, srcW = -srcW;
  if (d.height < 0) d = Rect(d.x, d.y + d.height, d.width, -d.height), srcY += srcH, srcH = -srcH;
  int x0, x1, y0, y1;
  Span(d.x, d.x + d.width, clipX0_, clipX1_, x0, x1);
  Span(d.y, d.y + d.height, clipY0_, clipY1_, y0, y1);
  if (x0 >= x1 || y0 >= y1) return;

  // The tint in premultiplied form: colour factors already carry its alpha.
  const std::uint32_t ta = ToByte(tint.a);
  if (ta == 0) return;
  const std::uint32_t tr = Div255(ToByte(tint.r) * ta), tg = Div255(ToByte(tint.g) * ta);
  const std::uint32_t tb = Div255(ToByte(tint.b) * ta);
  // A plain white opaque tint would change nothing, so it selects the row loop without the
  // multiplication.
  const bool tinted = tr != 255 || tg != 255 || tb != 255 || ta != 255;

  const bool bilinear = filter == FilterMode::Bilinear;
  const float stepX = srcW / d.width, stepY = srcH / d.height;
  // A very small destination size can make the division overflow to infinity.
  if (!std::isfinite(stepX) || !std::isfinite(stepY)) return;

  // Column tables are shared by every row of the quad.
  const int cols = x1 - x0;
  // Starts out as zeros; point filtering leaves colF that way.
  std::vector<std::uint32_t> col0(cols), col1(cols), colF(cols);
  for (int i = 0; i < cols; ++i) {
    // Maps the pixel's centre back to the source. With 8 texels over 4 pixels the step is 2, so
    // the first centre lands at 0.5 * 2 = 1.0.
    float sx = srcX + (static_cast<float>(x0 + i) + 0.5f - d.x) * stepX;
    if (bilinear) {
      // Texel centres also sit at halves, hence the shift: 1.0 becomes 0.5, which blends columns 0
      // and 1 with fraction 128. Clamping afterwards makes the borders fade into themselves.
      sx = std::clamp(sx - 0.5f, static_cast<float>(clampX0), static_cast<float>(clampX1 - 1));
      const int c = static_cast<int>(sx);
      col0[i] = static_cast<std::uint32_t>(c);
      col1[i] = static_cast<std::uint32_t>(std::min(c + 1, clampX1 - 1));
      // Rounding can give 256, which LerpPixel accepts as all of the second texel.
      colF[i] = static_cast<std::uint32_t>((sx - static_cast<float>(c)) * 256.0f + 0.5f);
    } else {
      const int c = std::clamp(static_cast<int>(std::floor(sx)), clampX0, clampX1 - 1);
      col0[i] = col1[i] = static_cast<std::uint32_t>(c);
    }
  }

  BlitJob job;
  job.texels = texture.PremultipliedPixels().data();
  job.texWidth = texture.width();
  job.col0 = col0.data();
  job.col1 = col1.data();
  job.colF = colF.data();
  job.cols = cols;
  // Source positions only rise or only fall along the row, so the extreme columns are at its two
  // ends; min and max cover the mirrored case.
  job.colLo = std::min(col0.front(), col0.back());
  job.colHi = std::max(col1.front(), col1.back()) + 1;
  std::vector<std::uint32_t> scratch(bilinear ? texture.width() : 0);
  job.scratch = scratch.data();
  job.tint[0] = tr, job.tint[1] = tg, job.tint[2] = tb, job.tint[3] = ta;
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
    std::uint8_t* out = color_ + (static_cast<std::size_t>(y) * width_ + x0) * 4;
    const std::uint32_t* row0 = job.texels + static_cast<std::size_t>(r0) * job.texWidth;
    const std::uint32_t* src = row0;
    // When the sample falls exactly on one texel row, that row is read directly and the vertical
    // blend is saved.
    if (bilinear && fy != 0 && r1 != r0) {
      BlendRows(job, row0, job.texels + static_cast<std::size_t>(r1) * job.texWidth, fy);
      src = job.scratch;
    }
    if (tinted)
      BlitSpan<true>(job, src, out);
    else
      BlitSpan<false>(job, src, out);
  }
}

// Visits each pixel whose centre is inside the triangle and hands shade the pixel and the weights
// of a, b and c, which sum to 1. Shade returns whether the pixel counts as drawn; only then is
// depth written. Either winding is filled, so culling is up to the caller.
template <class Shade>
void Raster::FillTriangle(const Vector3& a, const Vector3& b, const Vector3& c, DepthMode depth,
                          Shade&& shade) {
  for (const Vector3* v : {&a, &b, &c})
    if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return;
  Touch();

  // Edge functions in double: screen coordinates of a phone fit easily.
  double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
  double az = a.z, bz = b.z, cz = c.z;
  // Twice the signed area, positive when counter-clockwise. Nearly flat triangles are dropped,
  // which also protects the division by area below.
  double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (std::abs(area) < 1e-12) return;
  const bool swapped = area < 0;
  if (swapped) {
    std::swap(bx, cx), std::swap(by, cy), std::swap(bz, cz);
    area = -area;
  }
  // Bounds clamped in floating point first: vertices may lie far off screen.
  auto bound = [](double v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
  };
  // The upper bounds may go one below the clip start, so a triangle fully outside yields an empty
  // range: with a clip of 0 to 100 and x from 200 to 250, minX is 100 and maxX is 99.
  const int minX = bound(std::floor(std::min({ax, bx, cx})), clipX0_, clipX1_);
  const int maxX = bound(std::ceil(std::max({ax, bx, cx})), clipX0_ - 1, clipX1_ - 1);
  const int minY = bound(std::floor(std::min({ay, by, cy})), clipY0_, clipY1_);
  const int maxY = bound(std::ceil(std::max({ay, by, cy})), clipY0_ - 1, clipY1_ - 1);
  if (minX > maxX || minY > maxY) return;

  struct Edge {
    double x0, y0, dx, dy;
    bool topLeft;
    // Twice the signed area of the triangle formed by the edge and the point, positive on the
    // left. The three values at one point add up to area.
    double At(double px, double py) const { return dx * (py - y0) - dy * (px - x0); }
  };
  // Counter-clockwise (y up): the inside is left of each edge. Top and left
  // edges own the pixels exactly on them, so shared edges draw once.
  auto edge = [](double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    // Triangles of the same winding walk a shared edge in opposite directions, so exactly one of
    // them sees it as top or left.
    return Edge{x0, y0, dx, dy, dy < 0 || (dy == 0 && dx < 0)};
  };
  const Edge e0 = edge(bx, by, cx, cy);  // weight of a
  const Edge e1 = edge(cx, cy, ax, ay);  // weight of b (of c when swapped)
  const Edge e2 = edge(ax, ay, bx, by);  // weight of c (of b when swapped)
  const bool testDepth = depth_ && depth.test;
  const bool writeDepth = depth_ && depth.write;
  const double inv = 1.0 / area;

  for (int py = minY; py <= maxY; ++py) {
    const double yc = py + 0.5;
    // Evaluated afresh for each row, so rounding errors from the stepping do not build up down the
    // triangle.
    double w0 = e0.At(minX + 0.5, yc), w1 = e1.At(minX + 0.5, yc), w2 = e2.At(minX + 0.5, yc);
    // Stepping one pixel right changes each edge function by -dy.
    std::uint8_t* out = color_ + (static_cast<std::size_t>(py) * width_ + minX) * 4;
    float* z = depth_ ? depth_ + static_cast<std::size_t>(py) * width_ + minX : nullptr;
    for (int px = minX; px <= maxX;
         ++px, out += 4, w0 -= e0.dy, w1 -= e1.dy, w2 -= e2.dy, z = z ? z + 1 : z) {
      if (w0 < 0 || (w0 == 0 && !e0.topLeft)) continue;
      if (w1 < 0 || (w1 == 0 && !e1.topLeft)) continue;
      if (w2 < 0 || (w2 == 0 && !e2.topLeft)) continue;
      float pz = 0.0f;
      if (depth_) {
        pz = static_cast<float>((w0 * az + w1 * bz + w2 * cz) * inv);
        // Equal depth passes, so of two coplanar surfaces the one drawn later shows.
        if (testDepth && pz > *z) continue;
      }
      // Undoes the exchange of b and c, so shade gets the weights in the caller's order.
      const double la = w0 * inv, lb = (swapped ? w2 : w1) * inv, lc = (swapped ? w1 : w2) * inv;
      if (shade(out, la, lb, lc) && writeDepth) *z = pz;
    }
  }
}

void Raster::DrawTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                          DepthMode depth) {
  const std::uint32_t cr = ToByte(color.r), cg = ToByte(color.g), cb = ToByte(color.b);
  const std::uint32_t ca = ToByte(color.a);
  // With depth writing on, a fully transparent triangle still goes through: it changes no colour
  // but stores its depth and hides what is drawn behind it later.
  if (ca == 0 && !depth.write) return;
  FillTriangle(a, b, c, depth, [&](std::uint8_t* out, double, double, double) {
    Blend(out, cr, cg, cb, ca);
    return true;
  });
}

void Raster::DrawTexturedTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                  const Vector2& uvA, const Vector2& uvB, const Vector2& uvC,
                                  const Texture2D& texture, const Color& tint, FilterMode filter,
                                  DepthMode depth) {
  for (const Vector2* uv : {&uvA, &uvB, &uvC})
    if (!std::isfinite(uv->x) || !std::isfinite(uv->y)) return;
  const std::uint32_t ta = ToByte(tint.a);
  // Stops even when depth writing is on, unlike DrawTriangle with a transparent colour.
  if (ta == 0) return;
  const std::uint32_t t[4] = {Div255(ToByte(tint.r) * ta), Div255(ToByte(tint.g) * ta),
                              Div255(ToByte(tint.b) * ta), ta};
  const bool tinted = t[0] != 255 || t[1] != 255 || t[2] != 255 || ta != 255;
  const std::uint32_t* texels = texture.PremultipliedPixels().data();
  const int w = texture.width(), h = texture.height();
  const bool bilinear = filter == FilterMode::Bilinear;
  FillTriangle(a, b, c, depth, [&](std::uint8_t* out, double la, double lb, double lc) {
    // Texel coordinates, clamped to the texture's edge texels.
    const double u = (la * uvA.x + lb * uvB.x + lc * uvC.x) * w;
    // Interpolation is linear on screen; z serves only for depth and does not correct the texture
    // for perspective.
    const double v = (la * uvA.y + lb * uvB.y + lc * uvC.y) * h;
    std::uint32_t s;
    if (bilinear) {
      const double x = std::clamp(u - 0.5, 0.0, static_cast<double>(w - 1));
      const double y = std::clamp(v - 0.5, 0.0, static_cast<double>(h - 1));
      const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
      const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
      const auto fx = static_cast<std::uint32_t>((x - x0) * 256.0 + 0.5);
      const auto fy = static_cast<std::uint32_t>((y - y0) * 256.0 + 0.5);
      const std::uint32_t* r0 = texels + static_cast<std::size_t>(y0) * w;
      const std::uint32_t* r1 = texels + static_cast<std::size_t>(y1) * w;
      // Blends along x in both rows, then between the rows. At the last column or row the second
      // texel is the first one again, so nothing is read past the texture.
      s = LerpPixel(LerpPixel(r0[x0], r0[x1], fx), LerpPixel(r1[x0], r1[x1], fx), fy);
    } else {
      const int x = static_cast<int>(std::clamp(std::floor(u), 0.0, static_cast<double>(w - 1)));
      const int y = static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(h - 1)));
      s = texels[static_cast<std::size_t>(y) * w + x];
    }
    if (tinted) s = TintPixel(s, t);
    if ((s >> 24) == 0) return false;  // transparent texels neither show nor hide what is behind
    BlendPremultiplied(out, s);
    return true;
  });
}

void Raster::DrawLine(const Vector3& from, const Vector3& to, float width, const Color& color,
                      DepthMode depth) {
  const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
  const double length = std::hypot(dx, dy);
  // The negated comparisons reject NaN as well as points closer than a thousandth of a pixel, for
  // which the direction would be unreliable.
  if (!(length >= 1e-3) || !(width > 0.0f) || !std::isfinite(length)) return;
  // Half the width along the normal. From (0, 0) to (10, 0) with width 2 the offset is (0, 1),
  // giving corners at y = 1 and y = -1; the ends are cut square at the two points.
  const float nx = static_cast<float>(-dy / length * width * 0.5);
  const float ny = static_cast<float>(dx / length * width * 0.5);
  const Vector3 a(from.x + nx, from.y + ny, from.z), b(from.x - nx, from.y - ny, from.z);
  const Vector3 c(to.x - nx, to.y - ny, to.z), d(to.x + nx, to.y + ny, to.z);
  DrawTriangle(a, b, c, color, depth);
  // Shares the diagonal from a to c with the first triangle; the edge rule in FillTriangle draws
  // it once, so a translucent line has no darker seam.
  DrawTriangle(a, c, d, color, depth);
}

void Raster::DrawText(std::string_view text, const Rect& rect, Font& font,
                      const TextSettings& settings, const Color& color) {
  // The layout is rebuilt on every call; DrawLayout can be called directly with one that is kept.
  const TextLayout layout = TextLayout::Build(font, text, settings, rect.width);
  DrawLayout(layout, rect, font, settings, color);
}

void Raster::DrawLayout(const TextLayout& layout, const Rect& rect, Font& font,
                        const TextSettings& settings, const Color& color) {
  // Pen positions become ints; a rect that far off screen shows nothing anyway.
  constexpr float kFar = 1e7f;
  if (!Finite(rect) || layout.lines().empty() || std::abs(rect.x) > kFar ||
      std::abs(rect.y) > kFar || std::abs(rect.width) > kFar || std::abs(rect.height) > kFar)
    return;
  const std::uint32_t cr = ToByte(color.r), cg = ToByte(color.g), cb = ToByte(color.b);
  const std::uint32_t ca = ToByte(color.a);
  if (ca == 0) return;
  Touch();

  const int column = static_cast<int>(settings.alignment) % 3;  // left, center, right
  const int row = static_cast<int>(settings.alignment) / 3;     // upper, middle, lower
  // With y up, the first line hangs from the high edge. For the middle row, a rect from 0 with
  // height 100 and a layout 40 high gives top = 70, so the text fills 30 to 70.
  float top = rect.y + rect.height;
  if (row == 1) top = rect.y + (rect.height + layout.height()) * 0.5f;
  if (row == 2) top = rect.y + layout.height();

  const int size = layout.fontSize();
  for (std::size_t i = 0; i < layout.lines().size(); ++i) {
    const auto& line = layout.lines()[i];
    float left = rect.x;
    // A line wider than the rect sticks out equally on both sides; only the clip rectangle cuts it
    // off, not rect.
    if (column == 1) left = rect.x + (rect.width - line.width) * 0.5f;
    if (column == 2) left = rect.x + rect.width - line.width;
    // Computed from top for each line, so rounding to whole pixels does not add up over many
    // lines.
    const int baseline = static_cast<int>(
        std::lround(top - layout.ascent() - static_cast<float>(i) * layout.lineHeight()));
    for (const auto& placed : line.glyphs) {
      const Font::Glyph& g = font.GetGlyph(placed.codepoint, size);
      if (g.coverage.empty()) continue;
      const int gx = static_cast<int>(std::lround(left + placed.x)) + g.left;
      // Bitmap rows run downwards while target rows run upwards, hence gTop - r below. With
      // baseline 20 and g.top 9 the first bitmap row lands on pixel row 28.
      const int gTop = baseline + g.top - 1;  // pixel row of the bitmap's first row
      // Columns are trimmed once per glyph, so the inner loop needs no clip test.
      const int firstCol = std::max(0, clipX0_ - gx);
      const int endCol = std::min(g.width, clipX1_ - gx);
      if (firstCol >= endCol) continue;
      for (int r = 0; r < g.height; ++r) {
        const int py = gTop - r;
        if (py < clipY0_ || py >= clipY1_) continue;
        const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(r) * g.width;
        std::uint8_t* out = color_ + (static_cast<std::size_t>(py) * width_ + gx + firstCol) * 4;
        for (int k = firstCol; k < endCol; ++k, out += 4) {
          // Coverage acts as alpha and is scaled by the colour's own: coverage 128 with alpha 128
          // gives 64.
          const std::uint32_t a = ca == 255 ? cov[k] : Div255(cov[k] * ca);
          Blend(out, cr, cg, cb, a);
        }
      }
    }
  }
}

}  // namespace engine
