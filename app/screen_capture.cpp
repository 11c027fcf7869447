#include "app/screen_capture.h"

#include "engine/render/renderer.h"

namespace app {

std::string ScreenCapture::WritePng(const std::string& file) {
  engine::Error error;
  if (engine::Renderer::CaptureScreenPNG(file, &error)) return {};
  return error.Message().empty() ? "it could not be written" : error.Message();
}

}  // namespace app
