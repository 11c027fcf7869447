// Engine hot paths: one frame of a busy scene, and copying a template.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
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
  engine::ProcessState::ResetAll();
  engine::Time::Reset();
  engine::Debug::SetStderrEnabled(false);
  {
    engine::Engine e;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 10000; ++i) tickers.push_back(&engine::GameObject::Create("t").AddComponent<Ticker>());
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
  engine::ProcessState::ResetAll();
}
BENCHMARK(BM_StepBusyScene)->Unit(benchmark::kMicrosecond);

class Holder : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  int value = 3;
};

void BM_InstantiateTemplate(benchmark::State& state) {
  engine::ProcessState::ResetAll();
  engine::Time::Reset();
  {
    engine::Engine e;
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
  engine::ProcessState::ResetAll();
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
