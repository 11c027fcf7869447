// The program's start-up: the one place that says in which order the game's
// layers open. Above the engine's systems (engine::Startup) come the device,
// its preferences, the cloud, the game's content and the map services, then
// the engine with the game's scenes; they close in reverse. Each layer opens
// from its own settings through its own Layer(); the settings name the
// layers to open, so a test opens only those it needs, in this same order.
//
// It lives in scenes/ because scenes/ is the lowest layer that sees every
// layer it opens (the device, the cloud, the game and its scenes), so that
// the program (app::Host), the test fixtures and the benchmarks share it
// without reaching into the program itself.
//
// The frame hooks, within each phase in the order the layers open: the
// engine's (see engine/startup.h), then the device's (device/device.h); the
// other layers bring none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "device/device.h"
#include "engine/startup.h"
#include "game/data/content/game_content.h"
#include "maps/map_services.h"

namespace scenes {

struct CloudFolders {
  std::string cloud_dir;
  std::string device_dir;  // keeps the sign-in session
};

// Which layers open, each with its settings; an unset one stays closed.
struct GameStartupSettings {
  engine::EngineSettings engine;
  std::optional<device::DeviceLayerSettings> device;
  std::optional<std::filesystem::path> preferences;  // the device folder
  std::optional<CloudFolders> cloud;
  std::optional<std::filesystem::path> content;  // the content folder
  std::optional<maps::MapServiceSettings> maps;
  bool scenes = false;  // the game's build list
  // With the scenes: scene 0 opens at the end of the first frame, as the
  // program starts; a test that opens a scene of its own says no.
  bool open_scene_0 = true;
};

class GameStartup : public engine::Startup {
 public:
  explicit GameStartup(GameStartupSettings settings);

  // What loading the content found (empty until the content layer opened).
  const game::ContentReport& content_report() const { return content_report_; }

 private:
  game::ContentReport content_report_;
};

}  // namespace scenes
