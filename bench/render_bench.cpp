// One frame of a busy phone page: a 1080x1920 screen with 60 images (128x128
// textures with transparent corners, scaled into 200x200 rects, some tinted)
// and 20 text labels. The goal is under 10 ms per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/raster.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"

namespace {

using engine::Color;
using engine::Rect;

// The seed shifts the red ramp and sets the blue level, so the six sprites of the page differ from
// one another.
std::shared_ptr<engine::Sprite> MakeSprite(int seed) {
  auto t = engine::Texture2D::Create(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Rounded corners of radius 24, transparent outside.
      const int cx = x < 24 ? 24 - x : (x > 103 ? x - 103 : 0);
      const int cy = y < 24 ? 24 - y : (y > 103 ? y - 103 : 0);
      // cx and cy count how far the pixel lies past the nearest corner centre, and are 0 between
      // the corners. At (0, 0) both are 24, so 1152 > 576 gives a transparent pixel; at (24, 0)
      // the sum is exactly 576, which stays opaque.
      const float alpha = cx * cx + cy * cy > 24 * 24 ? 0.0f : 1.0f;
      t->SetPixel(
          x, y,
          Color((x + seed * 40) % 128 / 127.0f, y / 127.0f, (seed * 50 % 255) / 255.0f, alpha));
    }
  return engine::Sprite::FromTexture(t);
}

void RenderPage(benchmark::State& state) {
  auto screen = engine::RenderTexture::Create(engine::Screen::width(), engine::Screen::height());
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  for (int i = 0; i < 6; ++i) sprites.push_back(MakeSprite(i));
  auto loaded = engine::Font::Default();
  if (!loaded.ok()) {
    state.SkipWithError(loaded.error().FullText().c_str());
    return;
  }
  std::shared_ptr<engine::Font> font = *loaded;
  std::vector<std::string> labels;
  for (int i = 0; i < 20; ++i)
    labels.push_back("Marrakech trail " + std::to_string(i + 1) + " - 2.4 km");
  engine::TextSettings text;
  text.fontSize = 36;
  text.alignment = engine::TextAnchor::MiddleCenter;

  for (auto _ : state) {
    engine::Raster raster(*screen);
    raster.Clear(Color(0.95f, 0.93f, 0.88f, 1));
    for (int i = 0; i < 60; ++i) {
      const float x = 20.0f + (i % 5) * 212.0f;
      // i / 5 is integer division, so the 60 images fill 12 rows, from y 1700 down to 160. Rows
      // are 140 apart and the rects 200 high, so neighbouring rows overlap by 60.
      const float y = 1700.0f - (i / 5) * 140.0f;
      const Color tint = i % 3 == 0 ? Color(1, 0.8f, 0.6f, 0.85f) : Color::white;
      raster.DrawSprite(Rect(x, y, 200, 200), *sprites[i % sprites.size()], tint);
    }
    for (int i = 0; i < 20; ++i)
      raster.DrawText(labels[i], Rect(40, 1840.0f - i * 92.0f, 1000, 60), *font, text,
                      Color(0.1f, 0.1f, 0.2f, 1));
    // Marks the pixels as used, so the compiler cannot drop the drawing as work without effect.
    benchmark::DoNotOptimize(screen->colorBuffer().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(RenderPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
