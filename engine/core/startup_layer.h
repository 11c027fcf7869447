// One layer of a run as the start-up opens it (engine::Startup, in
// engine/startup.h): its name, how it opens from its own settings, how it
// closes, and the frame hooks it brings. Each layer makes its own (the
// device's, the cloud's, ...), so that the start-up only says the order.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/result.h"

namespace engine {

struct StartupLayer {
  using Hook = std::pair<FramePhase, std::function<void()>>;

  std::string name;
  // Opens the layer. On failure nothing of it stays open, and the error
  // says why in words a player of the program can act on.
  std::function<Status()> open;
  // Closes what open opened; empty when there is nothing to close.
  std::function<void()> close;
  // Installed in this order once the layer is open, after the hooks of the
  // layers below it; removed before it closes.
  std::vector<Hook> hooks;
};

}  // namespace engine
