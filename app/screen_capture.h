// The screen as the player sees it: a real render of the screen, written
// to a PNG file (with the engine's systems installed, so that the
// interface is drawn over the world).
#pragma once

#include <string>

namespace app {

class ScreenCapture {
 public:
  // The empty text on success, else why not.
  static std::string WritePng(const std::string& file);
};

}  // namespace app
