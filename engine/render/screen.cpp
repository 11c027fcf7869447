/*
 * Keeps one process-wide screen size in a function-local static, which the accessors read and
 * SetResolution replaces as a whole once both sides pass its check.
 */
#include "engine/render/screen.h"

#include "engine/core/process_state.h"

namespace engine {

namespace {

struct Size {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
};

Size& Current() {
  static Size size;
  // Runs once, on first use, so the reset is registered before any size can be changed.
  static const bool registered = [] {
    ProcessState::Register("engine::Screen", [] { Current() = Size{}; });
    return true;
  }();
  (void)registered;
  return size;
}

}  // namespace

int Screen::width() {
  return Current().width;
}
int Screen::height() {
  return Current().height;
}

bool Screen::SetResolution(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  Current() = Size{width, height};
  return true;
}

}  // namespace engine
