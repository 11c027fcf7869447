// An image in memory that sprites, raw images and the rasteriser read:
// RGBA bytes, rows bottom-up, so pixel (0, 0) is the bottom-left corner as on
// the screen. RGB24 textures keep alpha at 1. Textures are shared by
// std::shared_ptr. Pixel reads clamp their coordinates; writes outside the
// texture are ignored. LoadImage takes a PNG's or JPEG's size and pixels, and
// leaves the texture untouched when the bytes are not a valid image.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

class RenderTexture;

enum class TextureFormat { RGBA32, RGB24 };
enum class FilterMode { Point, Bilinear };

class Texture2D {
 public:
  // nullptr when a side is not positive or exceeds 16384.
  static std::shared_ptr<Texture2D> Create(int width, int height,
                                           TextureFormat format = TextureFormat::RGBA32);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  // Row by row from the bottom, width * height entries.
  std::vector<Color> GetPixels() const;
  // False (and nothing changes) unless `colors` has width * height entries.
  bool SetPixels(std::span<const Color> colors);
  std::vector<Color32> GetPixels32() const;
  bool SetPixels32(std::span<const Color32> colors);
  // u, v in [0, 1] (clamped), sampled between texel centres: u = 0 is the
  // centre of the first column, u = 1 the centre of the last.
  Color GetPixelBilinear(float u, float v) const;

  // Marks the pixel edits as done; readers that keep derived data compare
  // version() to know when to refresh it.
  void Apply();
  std::uint64_t version() const { return version_; }

  // PNG becomes RGBA32, JPEG RGB24. False on bad bytes, texture unchanged.
  bool LoadImage(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> EncodeToPNG() const;
  std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;
  // New size and format; pixels become transparent black. False on a bad size.
  bool Reinitialize(int width, int height, TextureFormat format);
  // Copies `source` (pixels of `from`, clamped to it) with its bottom-left
  // corner at (destX, destY); pixels falling outside this texture are dropped.
  void ReadPixels(const RenderTexture& from, const Rect& source, int destX, int destY);

  // Raw pixels: width * height * 4 bytes, RGBA, rows bottom-up. Taking the
  // writable span counts as a change of every pixel.
  std::span<const std::uint8_t> data() const { return pixels_; }
  std::span<std::uint8_t> data() {
    premultipliedDirty_ = true;
    return pixels_;
  }
  // The pixels with colour multiplied by alpha, one RGBA word each (red in
  // the low byte), what the rasteriser samples. Rebuilt after changes.
  std::span<const std::uint32_t> PremultipliedPixels() const;

 private:
  Texture2D(int width, int height, TextureFormat format);
  // After a bulk change: RGB24 keeps alpha at 1, and sampling data is stale.
  void Changed();

  int width_;
  int height_;
  TextureFormat format_;
  std::uint64_t version_ = 0;
  std::vector<std::uint8_t> pixels_;
  mutable std::vector<std::uint32_t> premultiplied_;
  mutable bool premultipliedDirty_ = true;
};

}  // namespace engine
