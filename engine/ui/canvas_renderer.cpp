/*
 * Turns the item lists of canvases into pixels. Each route works out an origin and a scale from
 * canvas units to pixels and passes them to DrawItems, which does the drawing. Screen canvases go
 * straight onto the target through one shared raster. World canvases are sorted by distance, drawn
 * flat into an offscreen image, and then copied by finding, for each target pixel, the point of
 * the canvas that projects onto it.
 */
#include "engine/ui/canvas_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/math/vector4.h"
#include "engine/render/camera.h"
#include "engine/render/layer_mask.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Upper bound for the longer side of a world canvas's offscreen image: a canvas 4096 units wide
// gets at most 0.5 pixels per unit.
constexpr int kMaxOffscreenSide = 2048;

Rect Map(const Rect& r, Vector2 origin, Vector2 scale) {
  return Rect(origin.x + scale.x * r.x, origin.y + scale.y * r.y, scale.x * r.width,
              scale.y * r.height);
}

// Canvas units to pixels of a screen canvas drawn on a target of its own size.
void ScreenMapping(const Canvas& canvas, const RenderTexture& target, Vector2* origin,
                   Vector2* scale) {
  // Lay the canvas out first: the screen may have changed size since the
  // last frame, and the mapping reads the root's placement.
  canvas.UpdateCanvas();
  // Three probe points give the mapping: where the origin lands, and how far one unit right and
  // one unit up move it. Only x of the first step and y of the second are used, so the result
  // holds offset and scale but no rotation.
  Vector3 o = canvas.CanvasToWorld(Vector2(0, 0));
  Vector3 x = canvas.CanvasToWorld(Vector2(1, 0));
  Vector3 y = canvas.CanvasToWorld(Vector2(0, 1));
  // Corrects for a target of another size than the screen: 960 pixels for a 1920 pixel screen
  // gives 0.5.
  const float fx = static_cast<float>(target.width()) / static_cast<float>(Screen::width());
  const float fy = static_cast<float>(target.height()) / static_cast<float>(Screen::height());
  *origin = Vector2(o.x * fx, o.y * fy);
  *scale = Vector2((x.x - o.x) * fx, (y.y - o.y) * fy);
}

}  // namespace

void CanvasRenderer::DrawItems(const Canvas& canvas, Raster& raster, Vector2 origin,
                               Vector2 scale) {
  const auto& items = canvas.UpdateCanvas();
  for (const CanvasItem& item : items) {
    if (item.alpha <= 0) continue;
    // The raster keeps its clip between items, so each drawn item either sets its own or clears
    // the one left by the item before.
    if (item.clipped) {
      Rect clip = Map(item.clip, origin, scale);
      if (clip.width <= 0 || clip.height <= 0) continue;
      raster.SetClipRect(clip);
    } else {
      raster.ResetClipRect();
    }
    Graphic* g = item.graphic;
    const Rect pixels = Map(item.bounds, origin, scale);
    // Draw gets a single scale number, taken from the horizontal axis; a different vertical scale
    // shows only in the pixel rect.
    Engine::Guard("Graphic::Draw", g,
                  [&] { g->Draw(raster, pixels, item.alpha, item.scale * scale.x); });
  }
  // DrawScreenCanvases reuses the raster, so the last item's clip must not reach the next canvas.
  raster.ResetClipRect();
}

void CanvasRenderer::DrawScreenCanvases(RenderTexture& target) {
  Raster raster(target);
  for (Canvas* canvas : Canvas::ScreenCanvasesInDrawOrder()) {
    Vector2 origin, scale;
    ScreenMapping(*canvas, target, &origin, &scale);
    DrawItems(*canvas, raster, origin, scale);
  }
}

void CanvasRenderer::DrawWorldCanvases(const Camera& camera, RenderTexture& target,
                                       const Matrix4x4& view_projection) {
  std::vector<std::pair<float, Canvas*>> canvases;
  const Vector3 eye = camera.transform().position();
  for (Canvas* c : Canvas::All()) {
    if (c->renderMode() != RenderMode::WorldSpace || !c->isRootCanvas()) continue;
    // The mask has one bit per layer: layer 5 is tested against 32.
    if ((camera.cullingMask & (1 << c->gameObject().layer())) == 0) continue;
    canvases.push_back({(c->transform().position() - eye).sqrMagnitude(), c});
  }
  // Farthest first, because these canvases leave no depth behind and nearer ones have to paint
  // over farther ones. Squared distances sort the same as real ones, and ties keep the order of
  // Canvas::All.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, canvas] : canvases) DrawWorldCanvas(*canvas, target, view_projection);
}

void CanvasRenderer::InstallRendererPasses() {
  Renderer::SetScreenOverlayPass([](RenderTexture& target) { DrawScreenCanvases(target); });
  Renderer::SetWorldCanvasPass([](const Camera& camera, RenderTexture& target,
                                  const Matrix4x4& vp) { DrawWorldCanvases(camera, target, vp); });
  Renderer::SetCanvasPass(
      [](const Canvas& canvas, RenderTexture& target) { RenderCanvas(canvas, target); });
}

void CanvasRenderer::RenderCanvas(const Canvas& canvas, RenderTexture& target) {
  Raster raster(target);
  // Clearing comes before the enabled test, so a disabled canvas gives a transparent image and not
  // the target's old pixels.
  raster.Clear(Color::clear);
  if (!canvas.isActiveAndEnabled()) return;
  Vector2 origin, scale;
  if (canvas.renderMode() == RenderMode::ScreenSpaceOverlay) {
    canvas.rectTransform().UpdateGeometry();
    ScreenMapping(canvas, target, &origin, &scale);
  } else {
    const Rect r = canvas.rectTransform().rect();
    if (r.width <= 0 || r.height <= 0) return;
    scale = Vector2(target.width() / r.width, target.height() / r.height);
    // Moves the rect's minimum corner to pixel 0. A rect from -50 to 50 on a target 200 wide has
    // scale 2 and origin 100, so -50 lands on 0 and 50 on 200.
    origin = Vector2(-r.x * scale.x, -r.y * scale.y);
  }
  DrawItems(canvas, raster, origin, scale);
}

void CanvasRenderer::DrawWorldCanvas(const Canvas& canvas, RenderTexture& target,
                                     const Matrix4x4& view_projection) {
  if (!canvas.isActiveAndEnabled()) return;
  const Rect r = canvas.rectTransform().rect();
  if (r.width <= 0 || r.height <= 0) return;
  // Clip-space images of the canvas's origin corner and of its two edges:
  // clip(u, v) = a + u * b + v * c for u, v in [0, 1] across the rect.
  const Vector3 p00 = canvas.CanvasToWorld(Vector2(r.xMin(), r.yMin()));
  const Vector3 p10 = canvas.CanvasToWorld(Vector2(r.xMax(), r.yMin()));
  const Vector3 p01 = canvas.CanvasToWorld(Vector2(r.xMin(), r.yMax()));
  auto clip = [&](const Vector3& p) { return view_projection * Vector4(p.x, p.y, p.z, 1); };
  // The corners stay undivided by w, since only before that division is the mapping linear in u
  // and v.
  const Vector4 a = clip(p00);
  const Vector4 b = clip(p10) - a;
  const Vector4 c = clip(p01) - a;
  const Vector4 corners[4] = {a, a + b, a + b + c, a + c};
  const float w = static_cast<float>(target.width()), h = static_cast<float>(target.height());
  // The bounds start inside out, so the first corner replaces them.
  float x0 = w, x1 = 0, y0 = h, y1 = 0;
  for (const Vector4& k : corners) {
    if (k.w <= 1e-6f) return;  // partly behind the camera: not drawn
    float sx = (k.x / k.w * 0.5f + 0.5f) * w, sy = (k.y / k.w * 0.5f + 0.5f) * h;
    x0 = std::min(x0, sx);
    x1 = std::max(x1, sx);
    y0 = std::min(y0, sy);
    y1 = std::max(y1, sy);
  }
  // Rounded outwards to include partly covered pixels, then cut to the target so the loops below
  // stay within its buffers.
  const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
  const int px1 = std::min(target.width(), static_cast<int>(std::ceil(x1)));
  const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
  const int py1 = std::min(target.height(), static_cast<int>(std::ceil(y1)));
  if (px0 >= px1 || py0 >= py1) return;

  // The offscreen image: about as many pixels as the quad covers.
  const float ppu = std::clamp(std::max((x1 - x0) / r.width, (y1 - y0) / r.height), 0.05f,
                               kMaxOffscreenSide / std::max(r.width, r.height));
  const int ow = std::max(1, static_cast<int>(std::ceil(r.width * ppu)));
  const int oh = std::max(1, static_cast<int>(std::ceil(r.height * ppu)));
  auto offscreen = RenderTexture::Create(ow, oh, false);
  if (!offscreen) return;
  {
    Raster raster(*offscreen);
    raster.Clear(Color::clear);
    // Taken from the rounded image size, not from ppu, so that the canvas fills the image exactly.
    const Vector2 scale(ow / r.width, oh / r.height);
    DrawItems(canvas, raster, Vector2(-r.x * scale.x, -r.y * scale.y), scale);
  }

  auto color = target.colorBuffer();
  auto depth = target.depthBuffer();
  const auto src = std::as_const(*offscreen).colorBuffer();
  for (int py = py0; py < py1; ++py) {
    // Pixel centres on the -1 to 1 range: in a target 4 high, row 0 gives -0.75.
    const float yn = (py + 0.5f) / h * 2 - 1;
    for (int px = px0; px < px1; ++px) {
      const float xn = (px + 0.5f) / w * 2 - 1;
      // u b + v c = -(a) in the two projected equations x = xn w, y = yn w.
      const float m00 = b.x - xn * b.w, m01 = c.x - xn * c.w, r0 = xn * a.w - a.x;
      const float m10 = b.y - yn * b.w, m11 = c.y - yn * c.w, r1 = yn * a.w - a.y;
      // Cramer's rule solves the two equations for u and v. A determinant near zero means they
      // have no usable single solution, as when the canvas is seen edge-on.
      const float det = m00 * m11 - m01 * m10;
      if (std::fabs(det) < 1e-12f) continue;
      const float u = (r0 * m11 - m01 * r1) / det;
      const float v = (m00 * r1 - r0 * m10) / det;
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      const Vector4 k = a + b * u + c * v;
      if (k.w <= 0) continue;
      const float d = (k.z / k.w) * 0.5f + 0.5f;
      if (d < 0 || d > 1) continue;
      const size_t at = static_cast<size_t>(py) * target.width() + px;
      // A target without a depth buffer skips the test, and equal depth still draws.
      if (!depth.empty() && d > depth[at]) continue;
      // Nearest texel; the min covers u just below 1, where the product can round up to ow.
      const int sx = std::min(ow - 1, static_cast<int>(u * ow));
      const int sy = std::min(oh - 1, static_cast<int>(v * oh));
      const std::uint8_t* s = &src[(static_cast<size_t>(sy) * ow + sx) * 4];
      const std::uint32_t sa = s[3];
      if (sa == 0) continue;
      std::uint8_t* o = &color[at * 4];
      // Source-over blending in integers, with 127 added to round. Source 200 at alpha 128 over
      // 100 gives (25600 + 12700 + 127) / 255 = 150.
      const std::uint32_t ia = 255 - sa;
      for (int ch = 0; ch < 3; ++ch)
        o[ch] = static_cast<std::uint8_t>((s[ch] * sa + o[ch] * ia + 127) / 255);
      o[3] = static_cast<std::uint8_t>(sa + (o[3] * ia + 127) / 255);
    }
  }
}

}  // namespace engine
