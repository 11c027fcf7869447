// Engine hot paths: one frame of a busy scene, and copying a template.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_startup.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace {

class Ticker : public engine::Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

engine::Routine WaitForever() {
  for (;;) co_await engine::NextFrame();
}

void BM_StepBusyScene(benchmark::State& state) {
  {
    BenchStartup run;
    engine::Engine& e = run.engine();
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 10000; ++i)
      tickers.push_back(&engine::GameObject::Create("t").AddComponent<Ticker>());
    for (int i = 0; i < 1000; ++i) tickers[i]->StartCoroutine(WaitForever());
    float sink = 0;
    for (int i = 0; i < 1000; ++i)
      engine::Tween::Float(0, 1, 1e9f, [&sink](float v) { sink += v; });
    e.Step(1.0f / 60);
    for (auto _ : state) e.Step(1.0f / 60);
    benchmark::DoNotOptimize(sink);
    state.counters["routines"] = e.Routines().RunningCount();
    state.counters["tweens"] = engine::Tween::ActiveCount();
  }
}
BENCHMARK(BM_StepBusyScene)->Unit(benchmark::kMicrosecond);

// The floor under the busy step: the same work as plain loops over arrays,
// with no engine: 10,000 trivial updates through a virtual call, 1,000
// countdowns of one frame that start again (the routines waiting on frames)
// and 1,000 eased values handed to a sink (the tweens). The step's time over
// this one is what the engine costs.
class Updatable {
 public:
  virtual ~Updatable() = default;
  virtual void Update() = 0;
};

class Counter : public Updatable {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

void BM_StepBusySceneFloor(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> updatables;
  for (int i = 0; i < 10000; ++i) updatables.push_back(std::make_unique<Counter>());
  std::vector<int> frames_left(1000, 1);
  std::vector<double> elapsed(1000, 0.0);
  const float dt = 1.0f / 60, duration = 1e9f;
  float sink = 0;
  long resumed = 0;
  for (auto _ : state) {
    for (auto& u : updatables) u->Update();
    for (int& left : frames_left)
      if (--left <= 0) {
        left = 1;
        ++resumed;
      }
    for (double& e : elapsed) {
      e += dt;
      float t = static_cast<float>(e / duration);
      sink += 1 - (1 - t) * (1 - t);
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(sink);
  benchmark::DoNotOptimize(resumed);
}
BENCHMARK(BM_StepBusySceneFloor)->Unit(benchmark::kMicrosecond);

class Holder : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  int value = 3;
};

void BM_InstantiateTemplate(benchmark::State& state) {
  {
    BenchStartup run;
    engine::Engine& e = run.engine();
    // 20 objects (a root with 19 children in two levels), 40 components.
    auto& tpl = e.Instantiation().BuildTemplate([]() -> engine::GameObject& {
      auto& root = engine::GameObject::Create("root");
      root.AddComponent<Holder>();
      root.AddComponent<Ticker>();
      engine::GameObject* group = nullptr;
      for (int i = 1; i < 20; ++i) {
        auto& o = engine::GameObject::Create("o" + std::to_string(i));
        o.transform().SetParent(i % 5 == 1 ? &root.transform() : &group->transform());
        if (i % 5 == 1) group = &o;
        o.AddComponent<Holder>().target = root;
        o.AddComponent<Ticker>();
      }
      return root;
    });
    auto& parent = engine::GameObject::Create("parent");
    int n = 0;
    for (auto _ : state) {
      auto& copy = engine::Instantiate(tpl, &parent.transform());
      benchmark::DoNotOptimize(&copy);
      // Keep the scene from growing without bound: free copies in batches.
      if (++n % 256 == 0) {
        state.PauseTiming();
        for (auto* child : parent.transform().children()) engine::Destroy(child->gameObject());
        e.Step(1.0f / 60);
        state.ResumeTiming();
      }
    }
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
