// A target the cameras and canvases render into: an RGBA colour buffer (rows
// bottom-up, like Texture2D) and, when asked for, a depth buffer of floats
// where 0 is nearest and 1 (the cleared value) farthest. Shared by
// std::shared_ptr between the cameras that draw into it and the images that
// show it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class RenderTexture {
 public:
  // nullptr when a side is not positive or exceeds 16384.
  static std::shared_ptr<RenderTexture> Create(int width, int height, bool withDepth = true);

  int width() const { return width_; }
  int height() const { return height_; }
  bool hasDepth() const { return !depth_.empty(); }
  std::string name;

  std::span<std::uint8_t> colorBuffer() { return color_; }
  std::span<const std::uint8_t> colorBuffer() const { return color_; }
  // Empty without a depth buffer.
  std::span<float> depthBuffer() { return depth_; }
  std::span<const float> depthBuffer() const { return depth_; }

  Color GetPixel(int x, int y) const;  // clamped coordinates
  float GetDepth(int x, int y) const;  // 1 without a depth buffer
  std::vector<std::uint8_t> EncodeToPNG() const;

 private:
  RenderTexture(int width, int height, bool withDepth);

  int width_;
  int height_;
  std::vector<std::uint8_t> color_;
  std::vector<float> depth_;
};

}  // namespace engine
