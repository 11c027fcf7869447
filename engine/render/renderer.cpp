/*
 * Turns the scene into pixels: a camera's pass clears its target, draws meshes, then sorted lines
 * and sprites, then the world canvases. DrawScreen runs this for the cameras in turn, and the
 * request, capture and read-back entry points lead to it, either at once or when RunRenderPhase
 * next runs. A process-wide State holds the shared screen texture, the queued captures and the
 * frame last drawn; the installed passes are kept apart from it, so a reset leaves them in place.
 * Meshes must come first, because they write the depth that lines and sprites only test.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/vector4.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/raster.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// A pass that is not set is skipped while a camera or the screen is drawn; only RenderCanvas
// reports its absence.
struct Passes {
  Renderer::ScreenOverlayPass overlay;
  Renderer::WorldCanvasPass worldCanvas;
  Renderer::CanvasPass canvas;
};

struct State {
  std::shared_ptr<RenderTexture> screen;
  long renderedFrame = -1;  // Time::frameCount() of the last screen render
  long renders = 0;
  bool renderRequested = false;
  std::vector<std::filesystem::path> captures;
  bool registered = false;
};

Passes& ThePasses() {
  // Built on the first call, so a pass can be installed even while other files' globals are still
  // being initialised.
  static Passes passes;
  return passes;
}

void ResetState();

State& TheState() {
  static State state;
  return state;
}

void EnsureRegistered() {
  State& s = TheState();
  if (s.registered) return;
  s.registered = true;
  ProcessState::Register("engine::Renderer", ResetState);
}

void ResetState() {
  State& s = TheState();
  s = State{};
  // The ProcessState registration outlives the reset, so the flag is set again; left false, the
  // next request would register ResetState a second time.
  s.registered = true;
}

// ------------------------------------------------------------ geometry

Matrix4x4 LocalToWorld(const Transform& t) {
  // Each parent's matrix is multiplied on from the left, so the object's own transform applies
  // first and the root's last. A child at (1, 0, 0) under a parent at (10, 0, 0) with scale 2 has
  // its origin at (12, 0, 0).
  Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  for (const Transform* p = t.parent(); p; p = p->parent())
    m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

// What one camera's pass needs to place things on its target.
struct View {
  Matrix4x4 viewProjection;
  Vector3 cameraPosition;
  Vector3 cameraForward;
  Vector3 cameraRight;
  Vector3 cameraUp;
  bool orthographic = false;
  float pixelsPerUnitAtOne = 1;  // pixels per world unit at distance 1 (perspective) or anywhere
  int width = 0;
  int height = 0;
};

Vector4 ToClip(const View& v, const Vector3& world) {
  return v.viewProjection * Vector4(world.x, world.y, world.z, 1);
}

constexpr float kMinW = 1e-5f;

// Visible when in front of the near plane (OpenGL clip space: z >= -w).
float NearDistance(const Vector4& c) {
  return c.z + c.w;
}

Vector4 LerpClip(const Vector4& a, const Vector4& b, float t) {
  return Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t);
}

Vector3 ToScreen(const View& v, const Vector4& c) {
  // A point on the near plane can have a w close to zero; the floor keeps the division finite.
  // After it, -1..1 maps to the target, so x = 0 on a 640 pixel wide target lands at 320, and z =
  // -1 becomes depth 0, the nearest.
  const float w = std::max(c.w, kMinW);
  return Vector3((c.x / w * 0.5f + 0.5f) * static_cast<float>(v.width),
                 (c.y / w * 0.5f + 0.5f) * static_cast<float>(v.height), c.z / w * 0.5f + 0.5f);
}

// Pixels per world unit at a clip-space point.
float PixelScale(const View& v, const Vector4& c) {
  // With a 90 degree field of view on a 600 pixel high target the scale at distance 1 is 300, so
  // at w = 5 a world unit covers 60 pixels. An orthographic view has the same scale at any depth.
  return v.orthographic ? v.pixelsPerUnitAtOne : v.pixelsPerUnitAtOne / std::max(c.w, kMinW);
}

// ------------------------------------------------------------ meshes

const Vector3 kToLight = Vector3(-0.35f, 1.0f, -0.55f).normalized();
// The light a face gets when it is turned away from kToLight. The remaining 0.55 grows with the
// cosine, so a cosine of 0.5 gives 0.45 + 0.55 * 0.5 = 0.725 and a face square to the light gets
// 1.
constexpr float kAmbient = 0.45f;

// Transforms the vertices once, then shades each triangle flat, clips it and hands it to the
// raster, which tests and writes depth. World positions serve the lighting and facing tests, clip
// positions the projection.
void DrawMesh(Raster& raster, const View& view, MeshRenderer& renderer) {
  const Mesh* mesh = renderer.mesh.get();
  if (!mesh || mesh->subMeshes.empty() || !mesh->IsValid()) return;
  const Matrix4x4 model = LocalToWorld(renderer.transform());
  std::vector<Vector3> world(mesh->vertices.size());
  std::vector<Vector4> clip(mesh->vertices.size());
  for (size_t i = 0; i < world.size(); ++i) {
    world[i] = model.MultiplyPoint3x4(mesh->vertices[i]);
    clip[i] = ToClip(view, world[i]);
  }
  // One pass per material, and one even with no materials. Materials beyond the last submesh draw
  // that submesh again, while submeshes beyond the last material are not drawn: three materials on
  // two submeshes draw 0, 1, 1.
  const size_t passes = std::max(renderer.sharedMaterials().size(), size_t{1});
  for (size_t pass = 0; pass < passes; ++pass) {
    const auto& indices = mesh->subMeshes[std::min(pass, mesh->subMeshes.size() - 1)];
    const Color base = renderer.drawColor(pass);
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      const int ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
      Vector3 n = Vector3::Cross(world[ib] - world[ia], world[ic] - world[ia]);
      // A triangle with practically no area has no usable normal, so it is dropped before
      // normalising.
      if (n.sqrMagnitude() < 1e-20f) continue;
      n = n.normalized();
      // In an orthographic view the rays are parallel, so one direction serves the whole mesh; in
      // perspective it depends on the triangle's position.
      const Vector3 toEye =
          view.orthographic ? -view.cameraForward : view.cameraPosition - world[ia];
      const bool facing = Vector3::Dot(n, toEye) > 0;
      if (!facing) {
        // The back faces of a closed mesh are hidden by its front faces, so they are skipped. An
        // open mesh can be seen from behind, and there the normal is flipped so that the light
        // falls on the side in view.
        if (mesh->closed) continue;
        n = -n;
      }
      const float light = kAmbient + (1 - kAmbient) * std::max(0.0f, Vector3::Dot(n, kToLight));
      const Color color(base.r * light, base.g * light, base.b * light, base.a);

      // Clip against the near plane, then fan out what is left.
      Vector4 in[3] = {clip[ia], clip[ib], clip[ic]};
      // Cutting a triangle with one plane leaves at most four corners: one corner behind gives a
      // quad, two behind a triangle, and three behind nothing.
      Vector4 out[4];
      int count = 0;
      for (int k = 0; k < 3; ++k) {
        const Vector4& p = in[k];
        const Vector4& q = in[(k + 1) % 3];
        const float dp = NearDistance(p), dq = NearDistance(q);
        if (dp >= 0) out[count++] = p;
        // The near distance changes linearly along an edge, so it is zero at dp / (dp - dq). With
        // dp = 3 and dq = -1 the cut lies at 3 / 4 of the way from p to q. Cutting here, before
        // the divide by w, keeps points behind the camera from being projected.
        if ((dp >= 0) != (dq >= 0)) out[count++] = LerpClip(p, q, dp / (dp - dq));
      }
      if (count < 3) continue;
      const Vector3 s0 = ToScreen(view, out[0]);
      for (int k = 1; k + 1 < count; ++k)
        raster.DrawTriangle(s0, ToScreen(view, out[k]), ToScreen(view, out[k + 1]), color);
    }
  }
}

// ------------------------------------------------------------ lines

void DrawLineRenderer(Raster& raster, const View& view, const LineRenderer& line) {
  const auto& points = line.positions();
  if (points.size() < 2) return;
  std::vector<Vector3> world(points.begin(), points.end());
  if (!line.useWorldSpace) {
    const Matrix4x4 model = LocalToWorld(line.transform());
    for (auto& p : world) p = model.MultiplyPoint3x4(p);
  }
  // Distance from the start to each point, measured in world space before clipping, so that
  // cutting a segment at the near plane does not shift its colour or width. Points at 0, 1 and 4
  // give segment middles at 0.125 and 0.625 of the length.
  std::vector<float> along(world.size(), 0.0f);
  for (size_t i = 1; i < world.size(); ++i)
    along[i] = along[i - 1] + Vector3::Distance(world[i - 1], world[i]);
  const float total = along.back();
  // Lines are hidden by nearer meshes but leave the depth alone, so among lines and sprites the
  // drawing order decides what is on top.
  const DepthMode depth{true, false};
  for (size_t i = 0; i + 1 < world.size(); ++i) {
    Vector4 a = ToClip(view, world[i]);
    Vector4 b = ToClip(view, world[i + 1]);
    const float da = NearDistance(a), db = NearDistance(b);
    if (da < 0 && db < 0) continue;
    // At most one of the two ends is behind the plane here, so only one of these cuts runs and the
    // da and db it uses still describe the uncut ends.
    if (da < 0) a = LerpClip(a, b, da / (da - db));
    if (db < 0) b = LerpClip(a, b, da / (da - db));
    // When all points coincide the total is zero, and the index stands in for the length to avoid
    // dividing by it.
    const float mid = total > 0 ? (along[i] + along[i + 1]) * 0.5f / total
                                : static_cast<float>(i) / static_cast<float>(world.size() - 1);
    const Vector4 centre = LerpClip(a, b, 0.5f);
    const float width = line.WidthAt(mid) * PixelScale(view, centre);
    // The floor of one pixel keeps distant or very thin lines from vanishing between pixel
    // centres.
    raster.DrawLine(ToScreen(view, a), ToScreen(view, b), std::max(width, 1.0f), line.ColorAt(mid),
                    depth);
  }
  // Round joints fill the wedges that bends leave open. Translucent lines go
  // without, since the overlap would show as darker dots.
  for (size_t i = 1; i + 1 < world.size(); ++i) {
    const float fraction = total > 0 ? along[i] / total : 0.0f;
    const Color color = line.ColorAt(fraction);
    if (color.a < 0.999f) continue;
    const Vector4 c = ToClip(view, world[i]);
    if (NearDistance(c) < 0) continue;
    const float radius = std::max(line.WidthAt(fraction) * PixelScale(view, c), 1.0f) * 0.5f;
    // On lines less than two pixels wide the wedge is too small to need a joint.
    if (radius < 1.0f) continue;
    const Vector3 centre = ToScreen(view, c);
    constexpr int kSides = 10;
    Vector3 previous(centre.x + radius, centre.y, centre.z);
    // A fan of ten triangles approximates the disc. They share the centre's depth, so the disc
    // faces the screen whatever the line's slope.
    for (int k = 1; k <= kSides; ++k) {
      const float angle = 6.2831853f * static_cast<float>(k) / kSides;
      const Vector3 next(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle),
                         centre.z);
      raster.DrawTriangle(centre, previous, next, color, depth);
      previous = next;
    }
  }
}

// ------------------------------------------------------------ sprites

inline std::uint32_t ToByte(float v) {
  // Written as a negated comparison so that NaN, too, becomes 0 instead of reaching the integer
  // cast.
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
}

// Source-over with straight alpha, as the rasteriser blends.
void BlendPixel(std::uint8_t* d, float r, float g, float b, float a) {
  const std::uint32_t sa = ToByte(a);
  if (sa == 0) return;
  const std::uint32_t sr = ToByte(r), sg = ToByte(g), sb = ToByte(b);
  if (sa == 255) {
    d[0] = static_cast<std::uint8_t>(sr);
    d[1] = static_cast<std::uint8_t>(sg);
    d[2] = static_cast<std::uint8_t>(sb);
    d[3] = 255;
    return;
  }
  // Both weights are scaled by 255, so total is the resulting alpha times 255, and it cannot be
  // zero because sa is at least 1 here. Red 255 at alpha 128 over opaque black: sw = 32640, dw =
  // 32385, total = 65025, giving red 128 and alpha 255.
  const std::uint32_t dw = d[3] * (255 - sa);
  const std::uint32_t sw = sa * 255;
  const std::uint32_t total = sw + dw;
  d[0] = static_cast<std::uint8_t>((sr * sw + d[0] * dw + total / 2) / total);
  d[1] = static_cast<std::uint8_t>((sg * sw + d[1] * dw + total / 2) / total);
  d[2] = static_cast<std::uint8_t>((sb * sw + d[2] * dw + total / 2) / total);
  d[3] = static_cast<std::uint8_t>((total + 127) / 255);
}

// The texel colour at texture pixel coordinates (x, y), kept inside the box,
// filtered on premultiplied texels so clear neighbours add no dark fringe;
// returned with straight alpha.
Color Sample(const Texture2D& tex, float x, float y, int x0, int y0, int x1, int y1,
             FilterMode filter) {
  const auto pixels = tex.PremultipliedPixels();
  const int w = tex.width();
  auto texel = [&](int tx, int ty) {
    // The bounds are inclusive, so a filter tap next to the box repeats its edge texel instead of
    // reading an atlas neighbour.
    tx = std::clamp(tx, x0, x1);
    ty = std::clamp(ty, y0, y1);
    const std::uint32_t p = pixels[static_cast<size_t>(ty) * w + tx];
    return Color(static_cast<float>(p & 0xff), static_cast<float>((p >> 8) & 0xff),
                 static_cast<float>((p >> 16) & 0xff), static_cast<float>(p >> 24)) /
           255.0f;
  };
  Color c;
  if (filter == FilterMode::Point) {
    c = texel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
  } else {
    // Texel centres lie at half coordinates, hence the shift. For x = 3.25, fx is 2.75, so texel 2
    // gets weight 0.25 and texel 3 gets 0.75.
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    const Color c00 = texel(ix, iy), c10 = texel(ix + 1, iy);
    const Color c01 = texel(ix, iy + 1), c11 = texel(ix + 1, iy + 1);
    c = Color::LerpUnclamped(Color::LerpUnclamped(c00, c10, tx), Color::LerpUnclamped(c01, c11, tx),
                             ty);
  }
  // With no alpha there is no colour to recover, and the division below would be by zero.
  if (c.a <= 0) return Color(0, 0, 0, 0);
  return Color(c.r / c.a, c.g / c.a, c.b / c.a, c.a);
}

// Maps the unit square onto the screen quad p[0..3] (corners of uv (0,0),
// (1,0), (1,1), (0,1)); Inverse() turns screen points back into uv.
struct Homography {
  double m[9];

  static bool FromQuad(const Vector3 (&p)[4], Homography& out) {
    const double x0 = p[0].x, y0 = p[0].y, x1 = p[1].x, y1 = p[1].y;
    const double x2 = p[2].x, y2 = p[2].y, x3 = p[3].x, y3 = p[3].y;
    // The dx3 and dy3 terms measure how far the corners are from a parallelogram. When both are
    // zero, g and h are zero too and the mapping is affine, as for a sprite facing the camera
    // squarely. The square (0,0), (10,0), (10,10), (0,10) gives m[0] = m[4] = 10 and no
    // perspective terms.
    const double dx1 = x1 - x2, dx2 = x3 - x2, dx3 = x0 - x1 + x2 - x3;
    const double dy1 = y1 - y2, dy2 = y3 - y2, dy3 = y0 - y1 + y2 - y3;
    const double det = dx1 * dy2 - dx2 * dy1;
    // The last three corners lie on one line, as when a sprite is seen edge on, and no mapping
    // exists; out is left untouched.
    if (std::fabs(det) < 1e-12) return false;
    const double g = (dx3 * dy2 - dx2 * dy3) / det;
    const double h = (dx1 * dy3 - dx3 * dy1) / det;
    out.m[0] = x1 - x0 + g * x1;
    out.m[1] = x3 - x0 + h * x3;
    out.m[2] = x0;
    out.m[3] = y1 - y0 + g * y1;
    out.m[4] = y3 - y0 + h * y3;
    out.m[5] = y0;
    out.m[6] = g;
    out.m[7] = h;
    out.m[8] = 1;
    return true;
  }

  // The adjugate divided by the determinant. It fails, leaving out untouched, when the matrix is
  // practically singular. out must be a different object from this one, since m is still read
  // while out is being filled.
  bool Inverse(Homography& out) const {
    const double* a = m;
    const double c0 = a[4] * a[8] - a[5] * a[7];
    const double c1 = a[5] * a[6] - a[3] * a[8];
    const double c2 = a[3] * a[7] - a[4] * a[6];
    const double det = a[0] * c0 + a[1] * c1 + a[2] * c2;
    if (std::fabs(det) < 1e-18) return false;
    const double k = 1.0 / det;
    out.m[0] = c0 * k;
    out.m[1] = (a[2] * a[7] - a[1] * a[8]) * k;
    out.m[2] = (a[1] * a[5] - a[2] * a[4]) * k;
    out.m[3] = c1 * k;
    out.m[4] = (a[0] * a[8] - a[2] * a[6]) * k;
    out.m[5] = (a[2] * a[3] - a[0] * a[5]) * k;
    out.m[6] = c2 * k;
    out.m[7] = (a[1] * a[6] - a[0] * a[7]) * k;
    out.m[8] = (a[0] * a[4] - a[1] * a[3]) * k;
    return true;
  }
};

// Projects the sprite's four corners, inverts the resulting mapping, and walks the pixels of the
// bounding box, looking up each one's uv. It writes to the target's buffers directly instead of
// through Raster, tests depth and does not write it.
void DrawSpriteRenderer(RenderTexture& target, const View& view, const SpriteRenderer& renderer) {
  const Sprite* sprite = renderer.sprite.get();
  if (!sprite || !sprite->texture()) return;
  const Texture2D& texture = *sprite->texture();
  const Rect& rect = sprite->rect();
  const Transform& t = renderer.transform();

  // The quad's corners in world space, bottom-left first, going round.
  const float w = rect.width / renderer.pixelsPerUnit;
  const float h = rect.height / renderer.pixelsPerUnit;
  // The pivot is a fraction of the sprite and lands on the transform's origin. A 64 pixel sprite
  // at 32 pixels per unit is 2 units wide, and with pivot 0.5 it runs from -1 to 1.
  const float left = -sprite->pivot().x * w, bottom = -sprite->pivot().y * h;
  const float xs[4] = {left, left + w, left + w, left};
  const float ys[4] = {bottom, bottom, bottom + h, bottom + h};
  Vector3 corners[4];
  if (renderer.billboard) {
    // A billboard takes its axes from the camera, so the object's own rotation has no effect;
    // position and scale still apply.
    const Vector3 scale = t.lossyScale();
    const Vector3 centre = t.position();
    for (int i = 0; i < 4; ++i)
      corners[i] =
          centre + view.cameraRight * (xs[i] * scale.x) + view.cameraUp * (ys[i] * scale.y);
  } else {
    const Matrix4x4 model = LocalToWorld(t);
    for (int i = 0; i < 4; ++i) corners[i] = model.MultiplyPoint3x4(Vector3(xs[i], ys[i], 0));
  }
  Vector3 screen[4];
  for (int i = 0; i < 4; ++i) {
    const Vector4 c = ToClip(view, corners[i]);
    if (NearDistance(c) < 0 || c.w < kMinW) return;  // crosses the near plane: skipped
    screen[i] = ToScreen(view, c);
  }
  Homography toScreen, toUv;
  if (!Homography::FromQuad(screen, toScreen) || !toScreen.Inverse(toUv)) return;

  // Depth is affine across a flat quad in screen space: z = zx*x + zy*y + z0.
  const Vector3 e1 = screen[1] - screen[0], e2 = screen[3] - screen[0];
  // Solves for the plane through three corners by Cramer's rule: e1.z = zx * e1.x + zy * e1.y, and
  // the same for e2. A zero denominator means that the two edges are parallel on screen.
  const double den = static_cast<double>(e1.x) * e2.y - static_cast<double>(e2.x) * e1.y;
  if (std::fabs(den) < 1e-12) return;
  const double zx = (static_cast<double>(e1.z) * e2.y - static_cast<double>(e2.z) * e1.y) / den;
  const double zy = (static_cast<double>(e2.z) * e1.x - static_cast<double>(e1.z) * e2.x) / den;
  const double z0 = screen[0].z - zx * screen[0].x - zy * screen[0].y;

  float minX = screen[0].x, maxX = screen[0].x, minY = screen[0].y, maxY = screen[0].y;
  for (const auto& s : screen) {
    minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
  }
  // The box is rounded outwards and cut to the target, which keeps the direct buffer writes in
  // range. It may hold pixels outside the quad; the uv test rejects those.
  const int px0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int py0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int px1 = std::min(target.width(), static_cast<int>(std::ceil(maxX)) + 1);
  const int py1 = std::min(target.height(), static_cast<int>(std::ceil(maxY)) + 1);
  if (px0 >= px1 || py0 >= py1) return;

  const int tx0 = static_cast<int>(rect.x), ty0 = static_cast<int>(rect.y);
  // The last texel inside the sprite's rect, inclusive: x = 16 and width = 16 give 16..31. The max
  // keeps the box at one texel at least, so the clamp in Sample has ordered bounds.
  const int tx1 = std::max(tx0, static_cast<int>(rect.x + rect.width) - 1);
  const int ty1 = std::max(ty0, static_cast<int>(rect.y + rect.height) - 1);
  const Color tint = renderer.color;
  auto color = target.colorBuffer();
  auto depth = target.depthBuffer();
  const int width = target.width();
  const double* m = toUv.m;
  for (int py = py0; py < py1; ++py) {
    const double y = py + 0.5;
    const double x0 = px0 + 0.5;
    // The numerators and the denominator are linear along a row.
    double nu = m[0] * x0 + m[1] * y + m[2];
    double nv = m[3] * x0 + m[4] * y + m[5];
    double q = m[6] * x0 + m[7] * y + m[8];
    double z = zx * x0 + zy * y + z0;
    // The steps sit in the loop header so that each continue below still advances them; a skipped
    // step would shift the rest of the row.
    for (int px = px0; px < px1; ++px, nu += m[0], nv += m[3], q += m[6], z += zx) {
      if (std::fabs(q) < 1e-18) continue;
      double u = nu / q;
      double v = nv / q;
      // This is the coverage test: a pixel belongs to the quad when its centre maps into the unit
      // square. The upper edges are excluded.
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      const size_t index = static_cast<size_t>(py) * width + px;
      if (!depth.empty() && static_cast<float>(z) > depth[index]) continue;
      // Flipping comes after the coverage test, so it mirrors the picture and not the shape. A u
      // of 0 becomes exactly 1, just past the rect, and the clamp in Sample brings it back to the
      // last texel.
      if (renderer.flipX) u = 1 - u;
      if (renderer.flipY) v = 1 - v;
      const Color c = Sample(texture, rect.x + static_cast<float>(u) * rect.width,
                             rect.y + static_cast<float>(v) * rect.height, tx0, ty0, tx1, ty1,
                             texture.filterMode);
      BlendPixel(&color[index * 4], c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
    }
  }
}

// ------------------------------------------------------------ the pass

bool Culled(const Camera& camera, const Component& c) {
  return !c.isActiveAndEnabled() || !LayerMask(camera.cullingMask).Contains(c.gameObject().layer());
}

void ClearFor(const Camera& camera, Raster& raster) {
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
      if (camera.backgroundTexture) {
        // Black goes down first, so translucent parts of the background picture blend over black
        // and not over the previous frame. Clear also resets the depth.
        raster.Clear(Color::black);
        raster.DrawTexture(
            Rect(0, 0, static_cast<float>(raster.width()), static_cast<float>(raster.height())),
            *camera.backgroundTexture, Rect(0, 0, 1, 1), Color::white);
      } else {
        raster.Clear(camera.backgroundColor);
      }
      break;
    case CameraClearFlags::DepthOnly:
      raster.ClearDepth();
      break;
    // Depth stays as well, so what earlier cameras drew can still hide this camera's objects.
    case CameraClearFlags::Nothing:
      break;
  }
}

std::shared_ptr<RenderTexture> ScreenTexture() {
  State& s = TheState();
  // Reallocated only when the screen size changes. Holders of the old texture keep it, but it no
  // longer receives new frames.
  if (!s.screen || s.screen->width() != Screen::width() || s.screen->height() != Screen::height())
    s.screen = RenderTexture::Create(Screen::width(), Screen::height(), true);
  return s.screen;
}

void DrawScreen() {
  State& s = TheState();
  auto screen = ScreenTexture();
  const auto cameras = Camera::allCameras();
  // Black where no camera draws, unless the first one clears it anyway.
  const auto first = std::find_if(cameras.begin(), cameras.end(),
                                  [](const Camera* c) { return !c->targetTexture; });
  if (first == cameras.end() || (*first)->clearFlags != CameraClearFlags::SolidColor)
    Raster(*screen).Clear(Color::black);
  // Cameras with their own texture go first, so objects seen by the screen cameras can show this
  // frame's picture of them. The overlay comes last and covers everything.
  for (Camera* camera : cameras)
    if (camera->targetTexture) Renderer::RenderCamera(*camera);
  for (Camera* camera : cameras)
    if (!camera->targetTexture) Renderer::RenderCamera(*camera, screen.get());
  if (ThePasses().overlay)
    Engine::Guard("screen canvases", nullptr, [&] { ThePasses().overlay(*screen); });
  // ReadScreenPixels compares this with the current frame to decide whether the screen can be
  // reused.
  s.renderedFrame = Time::frameCount();
  ++s.renders;
}

Status WritePng(const RenderTexture& image, const std::filesystem::path& path) {
  const auto bytes = image.EncodeToPNG();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  // An empty encoding counts as a failure, even if the file could be opened.
  if (!bytes.empty() && out.good()) return Ok();
  return Error(ErrorKind::kIo, "Could not write the screenshot '" + path.string() + "'");
}

}  // namespace

void Renderer::RunRenderPhase() {
  State& s = TheState();
  if (!s.renderRequested && s.captures.empty()) return;
  // The queue and the flag are emptied before drawing, so a request made by a pass while it draws
  // is kept for the next phase. One render serves all the captures.
  const auto captures = std::move(s.captures);
  s.captures.clear();
  s.renderRequested = false;
  DrawScreen();
  for (const auto& path : captures)
    if (Status written = WritePng(*s.screen, path); !written.ok())
      Debug::LogError("Screenshot failed: " + written.Message());
}

void Renderer::SetScreenOverlayPass(ScreenOverlayPass pass) {
  ThePasses().overlay = std::move(pass);
}
void Renderer::SetWorldCanvasPass(WorldCanvasPass pass) {
  ThePasses().worldCanvas = std::move(pass);
}
void Renderer::SetCanvasPass(CanvasPass pass) {
  ThePasses().canvas = std::move(pass);
}

void Renderer::RequestScreenRender() {
  EnsureRegistered();
  TheState().renderRequested = true;
}

void Renderer::RequestScreenCapture(const std::filesystem::path& path) {
  EnsureRegistered();
  TheState().captures.push_back(path);
}

std::shared_ptr<RenderTexture> Renderer::RenderScreenNow() {
  EnsureRegistered();
  // Draws at once and leaves queued requests pending. The caller gets the shared screen texture,
  // not a copy, so later renders at the same size overwrite it.
  DrawScreen();
  return TheState().screen;
}

Status Renderer::CaptureScreenPNG(const std::filesystem::path& path) {
  auto screen = RenderScreenNow();
  return WritePng(*screen, path);
}

void Renderer::ReadScreenPixels(Texture2D& destination, const Rect& source, int destX, int destY) {
  EnsureRegistered();
  State& s = TheState();
  // Several reads in one frame share a single render; changes made to the scene after that render
  // are not seen until the next one.
  if (!s.screen || s.renderedFrame != Time::frameCount()) DrawScreen();
  destination.ReadPixels(*s.screen, source, destX, destY);
}

void Renderer::RenderCamera(const Camera& camera, RenderTexture* target) {
  // Holds a reference during the pass, since the raster and the draw functions work on a bare
  // pointer or reference to the target.
  std::shared_ptr<RenderTexture> keep;
  if (!target) {
    keep = camera.targetTexture ? camera.targetTexture : ScreenTexture();
    target = keep.get();
  }
  Raster raster(*target);
  ClearFor(camera, raster);
  // Without an engine there are no objects to find, so the target is only cleared.
  if (!Engine::HasCurrent()) return;

  View view;
  view.width = target->width();
  view.height = target->height();
  const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
  view.viewProjection = camera.ProjectionFor(aspect) * camera.worldToCameraMatrix();
  const Transform& ct = camera.transform();
  view.cameraPosition = ct.position();
  view.cameraForward = ct.forward();
  view.cameraRight = ct.right();
  view.cameraUp = ct.up();
  view.orthographic = camera.orthographic;
  // An orthographic view shows 2 * orthographicSize units over the height, so size 5 on 600 pixels
  // gives 60 per unit. In perspective the visible height at distance 1 is 2 * tan(fov / 2), with
  // the angle converted to radians.
  view.pixelsPerUnitAtOne =
      camera.orthographic
          ? static_cast<float>(view.height) / (2 * camera.orthographicSize)
          : static_cast<float>(view.height) /
                (2 * std::tan(camera.fieldOfView * 0.5f * 3.14159265358979f / 180.0f));

  Engine& engine = Engine::Current();
  for (MeshRenderer* mesh : engine.Objects().FindAllOfType<MeshRenderer>())
    if (!Culled(camera, *mesh)) DrawMesh(raster, view, *mesh);

  struct Item {
    int order;
    float distance;
    const LineRenderer* line;
    const SpriteRenderer* sprite;
  };
  std::vector<Item> items;
  auto distanceTo = [&](const Vector3& p) {
    // Distance along the view direction, not straight to the camera, so objects on a plane
    // parallel to the screen count as equally far.
    return Vector3::Dot(p - view.cameraPosition, view.cameraForward);
  };
  for (LineRenderer* line : engine.Objects().FindAllOfType<LineRenderer>()) {
    if (Culled(camera, *line) || line->positionCount() < 2) continue;
    Vector3 sum;
    for (const auto& p : line->positions()) sum += p;
    // Averaging before the transform gives the same centre as transforming every point, because
    // the matrix is affine. The check above keeps the count from being zero.
    Vector3 centre = sum / static_cast<float>(line->positionCount());
    if (!line->useWorldSpace) centre = LocalToWorld(line->transform()).MultiplyPoint3x4(centre);
    items.push_back({line->sortingOrder, distanceTo(centre), line, nullptr});
  }
  for (SpriteRenderer* sprite : engine.Objects().FindAllOfType<SpriteRenderer>())
    if (!Culled(camera, *sprite) && sprite->sprite)
      items.push_back(
          {sprite->sortingOrder, distanceTo(sprite->transform().position()), nullptr, sprite});
  // Lower sorting orders are drawn first, and within an order the farthest first, so nearer
  // translucent items blend over those behind. The stable sort keeps ties in the order they were
  // added, lines before sprites, so equal items do not swap between frames.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.distance > b.distance;
  });
  for (const Item& item : items) {
    if (item.line) DrawLineRenderer(raster, view, *item.line);
    if (item.sprite) DrawSpriteRenderer(*target, view, *item.sprite);
  }

  if (ThePasses().worldCanvas)
    Engine::Guard("world canvases", nullptr,
                  [&] { ThePasses().worldCanvas(camera, *target, view.viewProjection); });
}

bool Renderer::RenderCanvas(const Canvas& canvas, RenderTexture& target) {
  Raster raster(target);
  // Cleared to transparent before the pass is checked, so the target holds no old picture even
  // when false is returned.
  raster.Clear(Color(0, 0, 0, 0));
  if (!ThePasses().canvas) {
    Debug::LogError("Renderer: no canvas pass is set, so the canvas was not drawn");
    return false;
  }
  Engine::Guard("canvas", nullptr, [&] { ThePasses().canvas(canvas, target); });
  return true;
}

long Renderer::screenRenderCount() {
  // Counts finished DrawScreen runs; rendering a single camera or canvas does not add to it, and
  // ResetState returns it to zero.
  return TheState().renders;
}

}  // namespace engine
