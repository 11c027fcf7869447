/*
 * Converts colours between floats, bytes and hex text. ToHex goes through ToColor32, so it clamps
 * and rounds, and a colour read back from its text can differ slightly.
 */
#include "engine/math/color.h"

#include <cmath>

namespace engine {
namespace {

// Clamping first keeps the rounded value within 0 to 255, so the cast can't wrap; 0.5 gives 127.5,
// which rounds to 128.
uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color32 Color::ToColor32() const {
  return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

std::optional<Color> Color::FromHex(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255 so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0, 255.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color(Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
}

std::string Color::ToHex(bool with_alpha) const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  Color32 c = ToColor32();
  uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
  std::string out = "#";
  for (int i = 0; i < (with_alpha ? 4 : 3); ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

}  // namespace engine
