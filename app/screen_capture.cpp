#include "app/screen_capture.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"

namespace app {

void ScreenCapture::WireInterface() {
  engine::Renderer::SetScreenOverlayPass(
      [](engine::RenderTexture& target) { engine::CanvasRenderer::DrawScreenCanvases(target); });
  engine::Renderer::SetWorldCanvasPass([](const engine::Camera& camera,
                                          engine::RenderTexture& target,
                                          const engine::Matrix4x4& view_projection) {
    for (engine::Canvas* canvas : engine::Canvas::All())
      if (canvas->isRootCanvas() && canvas->renderMode() == engine::RenderMode::WorldSpace &&
          (camera.cullingMask & (1 << canvas->gameObject().layer())) != 0)
        engine::CanvasRenderer::DrawWorldCanvas(*canvas, target, view_projection);
  });
  engine::Renderer::SetCanvasPass([](const engine::Canvas& canvas, engine::RenderTexture& target) {
    engine::CanvasRenderer::RenderCanvas(canvas, target);
  });
}

std::string ScreenCapture::WritePng(const std::string& file) {
  engine::Error error;
  if (engine::Renderer::CaptureScreenPNG(file, &error)) return {};
  return error.Message().empty() ? "it could not be written" : error.Message();
}

}  // namespace app
