// The frame's render pass. Nothing is drawn unless something reads the
// screen in that frame (a screenshot, a pixel read-back), so fixed-step play
// stays fast. A render draws every camera that targets a render texture,
// then, in depth order, every camera that targets the screen, each with its
// culling mask: meshes first (depth-tested and written), then sprites and
// lines by sorting order and farthest first, then the world-space canvases;
// finally the screen-space canvases on top. The interface layer fills in
// the canvas passes (SetScreenOverlayPass, SetWorldCanvasPass,
// SetCanvasPass); they stay set across tests, as wiring does.
// Class-level state: the screen texture and pending requests, reset between
// tests.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/result.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace engine {

class Camera;
class Canvas;

class Renderer {
 public:
  using ScreenOverlayPass = std::function<void(RenderTexture& target)>;
  using WorldCanvasPass = std::function<void(const Camera& camera, RenderTexture& target,
                                             const Matrix4x4& viewProjection)>;
  using CanvasPass = std::function<void(const Canvas& canvas, RenderTexture& target)>;

  static void SetScreenOverlayPass(ScreenOverlayPass pass);
  static void SetWorldCanvasPass(WorldCanvasPass pass);
  static void SetCanvasPass(CanvasPass pass);

  // Asks for the screen to be drawn in this frame's render phase (for a
  // reader at the end of the frame).
  static void RequestScreenRender();
  // Draws the screen in this frame's render phase and writes it as a PNG;
  // a failure is logged as an error.
  static void RequestScreenCapture(const std::filesystem::path& path);

  // Draws the screen at once and returns it (tests, the scenario player):
  // the one screen texture, drawn again by every render.
  static std::shared_ptr<RenderTexture> RenderScreenNow();
  // Draws the screen at once and writes it as a PNG; "io" when the file
  // cannot be written.
  static Status CaptureScreenPNG(const std::filesystem::path& path);
  // Copies pixels of the screen as drawn in this frame (drawing it now when
  // it was not) into `destination`, like Texture2D::ReadPixels.
  static void ReadScreenPixels(Texture2D& destination, const Rect& source, int destX, int destY);

  // Draws one camera into a target (its own when `target` is null: its
  // render texture, or else the screen texture).
  static void RenderCamera(const Camera& camera, RenderTexture* target = nullptr);
  // Clears `target` to transparent and draws the canvas alone into it. False
  // (and an error logged) when no canvas pass is set.
  static bool RenderCanvas(const Canvas& canvas, RenderTexture& target);

  // The frame's render phase: draws the screen when something asked for it
  // in this frame, then writes the asked-for screenshots.
  static void RunRenderPhase();

  // How many times the screen has been drawn since the last reset.
  static long screenRenderCount();
};

}  // namespace engine
