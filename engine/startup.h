// The start-up of a run, in one order: Open first opens the engine's own
// systems (the calling thread becomes the main thread; the screen size and
// the random seed are set; the renderer draws canvases through the
// interface layer; the engine's frame hooks are installed), then the layers
// added above it, in the order they were added, then the engine itself (its
// objects and scenes) and what its scenes start with. Close undoes it all in
// reverse: the engine and its objects go first, the systems last. A layer
// that fails to open closes everything opened before it, and Open hands
// back its error.
//
// The engine's frame hooks, within each phase in this order, come before
// any hook of the layers above:
//   AfterTime  Timers::RunDue, AudioSource::AdvanceAll
//   Input      the touches, mouse and keys of the frame
//   Physics    Physics::Step
//   Tweens     Tween::AdvanceAll
//   Render     Renderer::RunRenderPhase
//   FrameEnd   Canvas::ForceUpdateCanvases
//
// This class knows nothing above the engine. The program's order of the
// game's layers is written once, in scenes::GameStartup; a test of the
// engine opens a Startup with no layers, a test of one layer (the device)
// adds that one alone. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/result.h"
#include "engine/core/startup_layer.h"

namespace engine {

struct EngineSettings {
  int screen_width = 0;  // 0: the default screen
  int screen_height = 0;
  std::optional<uint64_t> seed;  // unset: the random state stays as it is
};

class Startup {
 public:
  explicit Startup(EngineSettings settings = {});
  virtual ~Startup();  // closes what is open
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // A layer above the engine's systems and the layers added before it.
  Startup& Add(StartupLayer layer);
  // What the engine starts with, run on it once it is made (the program's
  // build list and its first scene); its failure fails Open.
  Startup& Scenes(std::function<Status(Engine&)> open);

  // Opens the systems, the layers and the engine, in that order. Opening an
  // open start-up does nothing.
  Status Open();
  void Close();
  bool IsOpen() const { return engine_ != nullptr; }

  // The engine, while open.
  Engine& engine() { return *engine_; }

 private:
  struct Opened {
    std::function<void()> close;
    std::vector<FrameHooks::Id> hooks;
  };

  Status OpenLayer(const StartupLayer& layer);
  void CloseLayer(Opened& opened);

  StartupLayer systems_;
  std::vector<StartupLayer> layers_;
  std::function<Status(Engine&)> scenes_;
  std::vector<Opened> opened_;  // lowest first
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine
