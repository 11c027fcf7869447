// The world renderer: one 1080 x 1920 frame of a map-like scene (a ground
// quad, 50 billboards, a 500-point route line), and the same with fixed-step
// play that reads no pixels (which must not draw at all).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_startup.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

void BuildMapScene() {
  auto& cameraObject = GameObject::Create("Map Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition(Vector3(0, 80, -70));
  // Must follow SetPosition, since the direction is taken from where the camera stands. From (0,
  // 80, -70) the target is 80 lower and 80 further on, so the view tilts down by 45 degrees.
  cameraObject.transform().LookAt(Vector3(0, 0, 10));
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.backgroundColor = Color(0.55f, 0.75f, 0.95f);

  auto& ground = GameObject::Create("Ground");
  // Turning the quad by 90 degrees about x lays it flat. The scale below is local, so its x and y
  // become the ground's width and depth.
  ground.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
  ground.transform().SetLocalScale(Vector3(600, 600, 1));
  auto& groundRenderer = ground.AddComponent<engine::MeshRenderer>();
  groundRenderer.mesh = engine::Mesh::Primitive(engine::PrimitiveType::Quad);
  groundRenderer.SetSharedMaterials({engine::Material::Create(Color(0.85f, 0.82f, 0.74f))});

  auto pinTexture = engine::Texture2D::Create(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 40;
      // The head is a disc of radius 20 around (31.5, 40). The stem covers the eight columns 28 to
      // 35 below y 40, and what lies outside both stays transparent.
      const bool head = dx * dx + dy * dy < 400;
      const bool stem = std::fabs(dx) < 4 && y < 40;
      pinTexture->SetPixel(x, y, head || stem ? Color(0.9f, 0.2f, 0.15f) : Color(0, 0, 0, 0));
    }
  pinTexture->Apply();
  auto pin = engine::Sprite::FromTexture(pinTexture);
  for (int i = 0; i < 50; ++i) {
    auto& p = GameObject::Create("Pin");
    // Ten columns by five rows: x runs from -63 to 63 and z from -30 to 42.
    p.transform().SetPosition(
        Vector3(static_cast<float>(i % 10) * 14 - 63, 3, static_cast<float>(i / 10) * 18 - 30));
    p.transform().SetLocalScale(Vector3(6, 6, 1));
    auto& r = p.AddComponent<engine::SpriteRenderer>();
    r.sprite = pin;
    // 64 pixels at 64 per unit make the sprite one unit wide, which the scale of 6 turns into six.
    r.pixelsPerUnit = 64;
    r.billboard = true;
  }

  auto& route = GameObject::Create("Route");
  auto& line = route.AddComponent<engine::LineRenderer>();
  // The count comes first, so that the indices 0 to 499 exist when the loop sets them.
  line.SetPositionCount(500);
  for (int i = 0; i < 500; ++i) {
    // Dividing by 499 and not 500 makes the last point reach t = 1, so z runs from -60 to exactly
    // 80 while x swings through nearly two sine waves.
    const float t = static_cast<float>(i) / 499;
    line.SetPosition(i, Vector3(std::sin(t * 12) * 60, 1, t * 140 - 60));
  }
  line.startColor = line.endColor = Color(1, 0, 0);
  line.startWidth = line.endWidth = 2;
}

void BM_RenderMapFrame(benchmark::State& state) {
  {
    BenchStartup run;
    engine::Engine& e = run.engine();
    engine::Screen::SetResolution(1080, 1920);
    BuildMapScene();
    e.Step(1.0f / 60);
    for (auto _ : state) {
      // Asks for the picture directly, without a step, so the loop times rendering and not the
      // engine's frame.
      auto screen = engine::Renderer::RenderScreenNow();
      benchmark::DoNotOptimize(screen->colorBuffer().data());
    }
  }
}
BENCHMARK(BM_RenderMapFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_StepMapSceneWithoutReaders(benchmark::State& state) {
  {
    BenchStartup run;
    engine::Engine& e = run.engine();
    BuildMapScene();
    for (auto _ : state) e.Step(1.0f / 60);
    // A total read after the loop, not a rate per iteration. Zero shows that none of the steps
    // made the renderer draw the screen.
    state.counters["screen_renders"] = static_cast<double>(engine::Renderer::screenRenderCount());
  }
}
BENCHMARK(BM_StepMapSceneWithoutReaders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
