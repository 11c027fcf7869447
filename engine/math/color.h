// A colour as linear floats r, g, b, a in [0, 1] (values outside are kept,
// for arithmetic). Converts to and from 8-bit RGBA and "#RRGGBB" /
// "#RRGGBBAA" text. Equality is approximate (within 1e-5), like the vectors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color32.h"
#include "engine/math/vector4.h"

namespace engine {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Each byte over 255.
  constexpr Color(Color32 c)  // NOLINT: implicit like the engine's
      : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
  // Each channel clamped to [0, 1], then rounded to the nearest byte.
  Color32 ToColor32() const;
  operator Color32() const { return ToColor32(); }  // NOLINT
  explicit operator Vector4() const { return {r, g, b, a}; }

  static const Color red, green, blue, white, black, yellow, cyan, magenta, gray, grey, clear;

  // Accepts "#RRGGBB" and "#RRGGBBAA" (hex digits of either case); anything
  // else is nullopt. Alpha is 1 when not given.
  static std::optional<Color> FromHex(std::string_view text);
  // "#RRGGBB" or, with alpha, "#RRGGBBAA", upper-case, from the 8-bit colour.
  std::string ToHex(bool with_alpha = false) const;

  static Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

inline Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
inline Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
inline Color operator*(const Color& x, float k) {
  return {x.r * k, x.g * k, x.b * k, x.a * k};
}
inline Color operator*(float k, const Color& x) {
  return x * k;
}
inline Color operator/(const Color& x, float k) {
  return {x.r / k, x.g / k, x.b / k, x.a / k};
}
inline bool operator==(const Color& x, const Color& y) {
  Color d = x - y;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
inline bool operator!=(const Color& x, const Color& y) {
  return !(x == y);
}

}  // namespace engine
