/*
 * Hands the path to the renderer's PNG capture and turns the resulting status into text.
 */
#include "app/screen_capture.h"

#include "engine/render/renderer.h"

namespace app {

std::string ScreenCapture::WritePng(const std::string& file) {
  engine::Status written = engine::Renderer::CaptureScreenPNG(file);
  return written.ok() ? std::string() : written.Message();
}

}  // namespace app
