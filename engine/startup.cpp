/*
 * Brings the program up as a stack of layers and takes it down in reverse. Open starts the
 * engine's own layer, then the added ones in order, each followed by its frame hooks, and finally
 * creates the Engine and runs the scenes callback. When a step fails, the layers already opened
 * are closed and the error is returned.
 */
#include "engine/startup.h"

#include <exception>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/main_thread.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_renderer.h"

namespace engine {
namespace {

StartupLayer SystemsLayer(const EngineSettings& settings) {
  StartupLayer layer;
  layer.name = "the engine";
  // Captures the settings by value, because the function is stored and runs after this call has
  // returned.
  layer.open = [settings]() -> Status {
    MainThread::SetMainThreadToCurrent();
    // A width of 0 or less leaves the screen size as it is, whatever the height.
    if (settings.screen_width > 0 &&
        !Screen::SetResolution(settings.screen_width, settings.screen_height))
      return Error(ErrorKind::kInvalidArgument, "the screen cannot be " +
                                                    std::to_string(settings.screen_width) + "x" +
                                                    std::to_string(settings.screen_height));
    if (settings.seed) Random::InitState(*settings.seed);
    CanvasRenderer::InstallRendererPasses();
    return Ok();
  };
  // The layer sets no close function, so closing it removes these hooks and leaves the screen size
  // as set.
  layer.hooks = {
      {FramePhase::AfterTime, &Timers::RunDue},
      {FramePhase::AfterTime, &AudioSource::AdvanceAll},
      {FramePhase::Input, [] { detail::Input().ApplyFrame(); }},
      {FramePhase::Physics, &Physics::Step},
      {FramePhase::Tweens, &Tween::AdvanceAll},
      {FramePhase::Render, &Renderer::RunRenderPhase},
      // At the end of every frame, drawn or not, after the destroys and
      // scene loads, so positions read between frames are those of the tree
      // as it stands.
      {FramePhase::FrameEnd, &Canvas::ForceUpdateCanvases},
  };
  return layer;
}

}  // namespace

Startup::Startup(EngineSettings settings) : systems_(SystemsLayer(settings)) {}

Startup::~Startup() {
  Close();
}

Startup& Startup::Add(StartupLayer layer) {
  layers_.push_back(std::move(layer));
  return *this;
}

Startup& Startup::Scenes(std::function<Status(Engine&)> open) {
  scenes_ = std::move(open);
  return *this;
}

Status Startup::OpenLayer(const StartupLayer& layer) {
  Status status;
  try {
    status = layer.open ? layer.open() : Ok();
  } catch (const std::exception& e) {
    status = Error(ErrorKind::kInternal, "cannot open " + layer.name + ": " + e.what());
  }
  // A layer that fails is never put on opened_, so its close does not run; its open has to undo
  // its own partial work.
  if (!status.ok()) return status;
  Opened opened{layer.close, {}};
  for (const auto& [phase, hook] : layer.hooks)
    opened.hooks.push_back(FrameHooks::Add(phase, hook));
  opened_.push_back(std::move(opened));
  return Ok();
}

void Startup::CloseLayer(Opened& opened) {
  // Hooks go first, so no frame phase can call into a layer that has been closed.
  for (auto id : opened.hooks) FrameHooks::Remove(id);
  if (opened.close) opened.close();
}

Status Startup::Open() {
  if (IsOpen()) return Ok();
  if (Status s = OpenLayer(systems_); !s.ok()) return s;
  for (const auto& layer : layers_) {
    if (Status s = OpenLayer(layer); !s.ok()) {
      Close();
      return s;
    }
  }
  engine_ = std::make_unique<Engine>();
  if (scenes_) {
    Status s;
    try {
      s = scenes_(*engine_);
    } catch (const std::exception& e) {
      s = Error(ErrorKind::kInternal, std::string("cannot open the scenes: ") + e.what());
    }
    if (!s.ok()) {
      Close();
      return s;
    }
  }
  return Ok();
}

void Startup::Close() {
  // The engine goes while the layers are still open, so its teardown can use them. With nothing
  // opened, both steps do nothing, which lets the destructor call Close at any time.
  engine_.reset();
  while (!opened_.empty()) {
    CloseLayer(opened_.back());
    opened_.pop_back();
  }
}

}  // namespace engine
