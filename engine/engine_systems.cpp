#include "engine/engine_systems.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"

namespace engine {

void EngineSystems::Install() {
  Renderer::SetScreenOverlayPass([](RenderTexture& target) { CanvasRenderer::DrawScreenCanvases(target); });
  Renderer::SetWorldCanvasPass([](const Camera& camera, RenderTexture& target, const Matrix4x4& view_projection) {
    // World-space canvases are drawn by each camera whose mask holds their layer.
    for (Canvas* canvas : Canvas::All()) {
      if (!canvas || canvas->renderMode() != RenderMode::WorldSpace || !canvas->isActiveAndEnabled()) continue;
      if ((camera.cullingMask & (1 << canvas->gameObject().layer())) == 0) continue;
      CanvasRenderer::DrawWorldCanvas(*canvas, target, view_projection);
    }
  });
  Renderer::SetCanvasPass([](const Canvas& canvas, RenderTexture& target) { CanvasRenderer::RenderCanvas(canvas, target); });
}

}  // namespace engine
