// Interface hot paths: the event system's raycast over a busy canvas, and
// drawing a full-screen page.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_startup.h"
#include "engine/core/engine.h"
#include "engine/render/raster.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Places a child by a plain rectangle measured from its parent's (0, 0) corner. With both anchors
// and the pivot on that corner, the rect's size and position can be handed over unchanged as the
// size delta and the anchored position; other anchors would need a conversion.
RectTransform& MakeRect(const std::string& name, RectTransform& parent, Rect rect) {
  GameObject& object = GameObject::CreateWith<RectTransform>(name);
  // The cast is unchecked. It holds because CreateWith<RectTransform> made the object; one made
  // with a plain Create must not be passed through it.
  auto& rt = static_cast<RectTransform&>(object.transform());
  rt.SetParent(&parent, false);
  rt.SetAnchors(Vector2(0, 0), Vector2(0, 0));
  rt.SetPivot(Vector2(0, 0));
  rt.SetSizeDelta(rect.size());
  rt.SetAnchoredPosition(rect.position());
  return rt;
}

engine::Canvas& MakeCanvas() {
  GameObject& object = GameObject::CreateWith<RectTransform>("Canvas");
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.SetReferenceResolution(Vector2(1080, 1920));
  return canvas;
}

// 500 graphics: 50 row panels of 9 images each, a list page as the game has.
void BM_RaycastAll500Graphics(benchmark::State& state) {
  {
    // Declared first because e is a reference obtained from run, and the scene below is built
    // while that engine is up.
    BenchStartup run;
    engine::Engine& e = run.engine();
    auto& canvas = MakeCanvas();
    auto& events = GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    int graphics = 0;
    for (int row = 0; row < 50; ++row) {
      // Rows are 38 apart and 36 high, so the last one, row 49, spans 1862 to 1898 and still fits
      // the 1920 high canvas.
      RectTransform& panel =
          MakeRect("row", canvas.rectTransform(), Rect(0, row * 38.0f, 1080, 36));
      panel.gameObject().AddComponent<engine::Image>();
      ++graphics;
      for (int i = 0; i < 9; ++i) {
        // The cell's parent is the panel, so its x counts from the panel's corner. The ninth cell
        // spans 960 to 1070, inside the 1080 wide row.
        MakeRect("cell", panel, Rect(i * 120.0f, 0, 110, 36))
            .gameObject()
            .AddComponent<engine::Image>();
        ++graphics;
      }
    }
    // One frame before the timer starts, so that the work of a freshly built scene is not counted
    // in the first raycast.
    e.Step(1.0f / 60);
    size_t hits = 0;
    for (auto _ : state) {
      // In canvas units the point lies in row 23, which spans 874 to 910, and in its cell 4, which
      // spans 480 to 590. It therefore meets both a panel and a cell instead of falling in a gap.
      auto result = events.RaycastAll(Vector2(500, 900));
      hits += result.size();
      benchmark::DoNotOptimize(result.data());
    }
    state.counters["graphics"] = graphics;
    // An average per raycast. The sum grows with the number of iterations, which the library
    // picks, so the raw total could not be compared between runs.
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  }
}
// The whole function runs nine times, building its scene anew, and only the aggregates such as
// mean and median are printed.
BENCHMARK(BM_RaycastAll500Graphics)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One engine frame with that canvas and nothing else: the cost of the
// end-of-frame layout pass every frame pays, drawn or not.
void BM_FrameWith500Graphics(benchmark::State& state) {
  {
    BenchStartup run;
    engine::Engine& e = run.engine();
    auto& canvas = MakeCanvas();
    GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    for (int row = 0; row < 50; ++row) {
      RectTransform& panel =
          MakeRect("row", canvas.rectTransform(), Rect(0, row * 38.0f, 1080, 36));
      panel.gameObject().AddComponent<engine::Image>();
      for (int i = 0; i < 9; ++i)
        MakeRect("cell", panel, Rect(i * 120.0f, 0, 110, 36))
            .gameObject()
            .AddComponent<engine::Image>();
    }
    // The first frame after building is kept out of the timing; the loop then measures frames in
    // which nothing in the scene is changed by this code.
    e.Step(1.0f / 60);
    for (auto _ : state) e.Step(1.0f / 60);
  }
}
BENCHMARK(BM_FrameWith500Graphics)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A 1080x1920 page: a background, 60 pictures in a grid and 20 labels.
void BM_DrawPage60Images20Labels(benchmark::State& state) {
  {
    BenchStartup run;
    engine::Engine& e = run.engine();
    auto& canvas = MakeCanvas();
    auto texture = engine::Texture2D::Create(128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x)
        texture->SetPixel(x, y, engine::Color(x / 128.0f, y / 128.0f, 0.5f, 1));
    texture->Apply();
    // One sprite serves all 60 pictures, so the page measures drawing and not the handling of many
    // textures.
    auto sprite = engine::Sprite::FromTexture(texture);
    MakeRect("background", canvas.rectTransform(), Rect(0, 0, 1080, 1920))
        .gameObject()
        .AddComponent<engine::Image>()
        .color = engine::Color(0.95f, 0.93f, 0.88f);
    for (int i = 0; i < 60; ++i) {
      auto& image = MakeRect("picture", canvas.rectTransform(),
                             Rect((i % 6) * 180.0f, (i / 6) * 150.0f + 300, 160, 130))
                        .gameObject()
                        .AddComponent<engine::Image>();
      image.sprite = sprite;
    }
    for (int i = 0; i < 20; ++i) {
      auto& text = MakeRect("label", canvas.rectTransform(),
                            Rect(40, 1800 - i * 60.0f - (i >= 10 ? 1500 : 0), 1000, 50))
                       .gameObject()
                       .AddComponent<engine::Text>();
      text.text = "Trail " + std::to_string(i + 1) + ": the medina walk, 2.4 km";
      text.fontSize = 40;
      text.color = engine::Color(0.1f, 0.1f, 0.1f);
    }
    // Matches the canvas's reference resolution. It is made once, outside the loop, so allocating
    // the target is not timed.
    auto target = engine::RenderTexture::Create(1080, 1920);
    e.Step(1.0f / 60);
    engine::CanvasRenderer::DrawScreenCanvases(
        *target);  // glyphs cached once, as on a running screen
    for (auto _ : state) {
      // The engine is not stepped here, so the figure covers drawing the canvases without the rest
      // of a frame.
      engine::CanvasRenderer::DrawScreenCanvases(*target);
      benchmark::DoNotOptimize(target->colorBuffer().data());
    }
  }
}
BENCHMARK(BM_DrawPage60Images20Labels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
