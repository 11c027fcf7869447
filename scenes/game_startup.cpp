/*
 * Turns the settings that are present into layers, one Add() each, so the order of the if
 * statements is the order in which the layers open.
 */
#include "scenes/game_startup.h"

#include <utility>

#include "cloud/cloud_services.h"
#include "device/preferences.h"
#include "scenes/scene_list.h"

namespace scenes {

GameStartup::GameStartup(GameStartupSettings settings) : engine::Startup(settings.engine) {
  if (settings.device) Add(device::Device::Layer(std::move(*settings.device)));
  if (settings.preferences) Add(device::Preferences::Layer(std::move(*settings.preferences)));
  if (settings.cloud)
    Add(cloud::CloudServices::Layer(std::move(settings.cloud->cloud_dir),
                                    std::move(settings.cloud->device_dir)));
  if (settings.content)
    Add(game::GameContent::Layer(std::move(*settings.content), &content_report_));
  if (settings.maps) Add(maps::MapServices::Layer(std::move(*settings.maps)));
  // The flag is copied into the lambda because settings is a parameter and is gone once the
  // constructor has returned.
  if (settings.scenes)
    Scenes([first = settings.open_scene_0](engine::Engine& engine) {
      return SceneList::Open(engine, first);
    });
}

}  // namespace scenes
