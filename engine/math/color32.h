// A colour as four bytes, the form pixels and hex texts take. Converts to
// and from Color (see color.h).
#pragma once

#include <cstdint>

namespace engine {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}

  static Color32 LerpUnclamped(Color32 x, Color32 y, float t) {
    auto mix = [t](uint8_t p, uint8_t q) {
      float v = p + (q - p) * t;
      return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5f));
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
  }
  static Color32 Lerp(Color32 x, Color32 y, float t) {
    return LerpUnclamped(x, y, t < 0 ? 0 : (t > 1 ? 1 : t));
  }

  bool operator==(const Color32&) const = default;
};

}  // namespace engine
