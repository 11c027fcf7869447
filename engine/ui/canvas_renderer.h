// Draws canvases with the software rasteriser. The world renderer calls
// DrawScreenCanvases after the cameras drew the world, and DrawWorldCanvas
// for each world-space canvas a camera sees; RenderCanvas draws one canvas
// alone (screenshots of a panel, tests). Every draw updates the canvas
// first (layout, placement), then draws its graphics in order with their
// canvas groups' alpha and their masks' clip. World-space canvases are
// drawn through an offscreen image of the canvas onto its quad in the
// target, perspective-correct and depth-tested against the target's depth
// buffer (they do not write depth, like transparent objects).
#pragma once

#include "engine/math/matrix4x4.h"
#include "engine/render/raster.h"
#include "engine/render/render_texture.h"

namespace engine {

class Camera;
class Canvas;

class CanvasRenderer {
 public:
  // Every active screen-space canvas, lowest sortingOrder first, over what
  // the target holds. A target of another size than the screen is drawn
  // scaled to it.
  static void DrawScreenCanvases(RenderTexture& target);
  // `view_projection` takes world points to clip space (OpenGL rule).
  static void DrawWorldCanvas(const Canvas& canvas, RenderTexture& target,
                              const Matrix4x4& view_projection);
  // Clears the target to transparent and draws the canvas alone: a screen
  // canvas scaled from the screen to the target, a world canvas's rect
  // stretched over the whole target.
  static void RenderCanvas(const Canvas& canvas, RenderTexture& target);

  // Every active world-space canvas on the camera's culling mask, farthest
  // first.
  static void DrawWorldCanvases(const Camera& camera, RenderTexture& target,
                                const Matrix4x4& view_projection);
  // Hands the three passes above to the world renderer (engine::Renderer),
  // for programs that wire the layers themselves.
  static void InstallRendererPasses();

  // Draws the canvas's graphics with canvas point p at pixel
  // (origin + scale * p).
  static void DrawItems(const Canvas& canvas, Raster& raster, Vector2 origin, Vector2 scale);
};

}  // namespace engine
