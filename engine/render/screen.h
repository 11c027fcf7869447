// The phone screen's size in pixels: 1080 by 1920 unless the program or a
// test configures another. Class-level state, reset between tests.
#pragma once

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  static constexpr int kMaxSide = 16384;

  static int width();
  static int height();
  // False (and nothing changes) unless both sides are 1 to kMaxSide.
  static bool SetResolution(int width, int height);
};

}  // namespace engine
