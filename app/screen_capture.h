// The screen as the player sees it: wires the interface's canvases into the
// renderer's passes (the program's composition, done once at start and
// harmless again), and writes a real render of the screen to a PNG file.
#pragma once

#include <string>

namespace app {

class ScreenCapture {
 public:
  static void WireInterface();
  // The empty text on success, else why not.
  static std::string WritePng(const std::string& file);
};

}  // namespace app
