// PNG and JPEG decoding and encoding for textures and screenshots, through
// stb. Pixels are RGBA bytes with rows bottom-up (row 0 is the bottom of the
// image, as textures address it); files store rows top-down, so the codec
// flips. Decoding only accepts PNG and JPEG signatures and refuses images
// too large to hold, so bytes from outside cannot exhaust memory. This is
// the one decoder of pictures in the program.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class ImageCodec {
 public:
  static constexpr int kMaxSide = 16384;
  static constexpr long kMaxPixels = 64L * 1024 * 1024;

  struct Image {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // the file carried an alpha channel (PNG); else alpha is 255
    std::vector<std::uint8_t> rgba;
  };

  // The picture, or "invalid-data" (bytes that are no PNG or JPEG, a damaged
  // file, an image over kMaxSide or kMaxPixels).
  static Result<Image> Decode(std::span<const std::uint8_t> bytes);
  // `rgba` holds width * height * 4 bytes, rows bottom-up. With `alpha` false
  // the file gets three channels. Empty on a bad size.
  static std::vector<std::uint8_t> EncodePng(int width, int height,
                                             std::span<const std::uint8_t> rgba, bool alpha = true);
  // Quality 1 to 100; JPEG has no alpha.
  static std::vector<std::uint8_t> EncodeJpg(int width, int height,
                                             std::span<const std::uint8_t> rgba, int quality = 75);
};

}  // namespace engine
