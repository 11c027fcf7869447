// Collecting an item end to end, as the game does it: Database::AddDevuvuvs
// from the main thread (one update with an array union and two increments,
// the read-back, the three profile labels), the engine stepping fixed frames
// as fast as it can while the cloud's worker runs, the real cloud open on a
// temporary folder with a signed-in player.
//
//   BM_AddDevuvuvs   one add, from the call to its task completing on the
//                    main thread; counters: the median and 90th percentile of
//                    the adds, and the frames an add spans
//
// Compare with bench/cloud_bench.cpp's BM_SqliteFloor (one SQLite
// transaction updating one row) run on the same machine in the same sitting.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_startup.h"
#include "cloud/auth/auth.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/database.h"
#include "game/signin/user_profile_manager.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60;

fs::path MakeFolder(const char* name) {
  auto dir = fs::temp_directory_path() /
             (std::string("database-bench-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Steps the engine until the task is complete; the frames it took.
template <class T>
long StepUntil(engine::Engine& engine, const engine::Task<T>& task) {
  long frames = 0;
  while (!task.IsCompleted()) {
    engine.Step(kDt);
    ++frames;
  }
  // The continuations posted by the completion run in the next frame.
  engine.Step(kDt);
  return frames + 1;
}

engine::Ref<engine::Text> Label(const char* name) {
  return &engine::GameObject::CreateWith<engine::RectTransform>(name).AddComponent<engine::Text>();
}

void BM_AddDevuvuvs(benchmark::State& state) {
  const fs::path cloud_dir = MakeFolder("cloud");
  const fs::path device_dir = MakeFolder("device");
  {
    scenes::GameStartupSettings layers;
    layers.device.emplace();
    layers.device->folder = device_dir;
    layers.cloud = scenes::CloudFolders{cloud_dir.string(), device_dir.string()};
    BenchStartup run(std::move(layers));
    if (!run.Failure().empty()) {
      state.SkipWithError(run.Failure().c_str());
      return;
    }
    engine::Engine& engine = run.engine();
    auto signup = cloud::Auth::DefaultInstance()->CreateUserWithEmailAndPassword(
        "bench@example.com", "secret-123");
    StepUntil(engine, signup);
    const std::string uid = cloud::Auth::DefaultInstance()->CurrentUserId();

    auto& db = engine::GameObject::Create("Database").AddComponent<game::Database>();
    auto& profile = engine::GameObject::Create("Profile").AddComponent<game::UserProfileManager>();
    profile.Level_XP = Label("Level_XP");
    profile.TotalPoints = Label("TotalPoints");
    profile.WalletPoints = Label("WalletPoints");
    bool loaded = false;
    db.Initialize(uid, [&loaded] { loaded = true; });
    while (!loaded) engine.Step(kDt);

    std::vector<double> micros;
    long frames = 0;
    int64_t points = 0;
    int32_t id = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      auto add = db.AddDevuvuvs(uid, id++ % 40, 10, 25);
      frames += StepUntil(engine, add);
      double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(seconds);
      micros.push_back(seconds * 1e6);
      if (!add.IsCompletedSuccessfully()) {
        state.SkipWithError(("add failed: " + add.Exception().FullText()).c_str());
        break;
      }
      points += 10;
    }
    if (profile.TotalPoints->text != std::to_string(points) + " points")
      state.SkipWithError("the labels do not show the stored total");
    if (!micros.empty()) {
      std::sort(micros.begin(), micros.end());
      state.counters["median_us"] = micros[micros.size() / 2];
      state.counters["p90_us"] = micros[micros.size() * 9 / 10];
      state.counters["frames_per_add"] = static_cast<double>(frames) / micros.size();
    }
  }
  fs::remove_all(cloud_dir);
  fs::remove_all(device_dir);
}
BENCHMARK(BM_AddDevuvuvs)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
