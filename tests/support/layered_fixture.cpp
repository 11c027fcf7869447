/*
 * Turns a mask of layers into start-up settings: a set bit fills in its field, a clear one leaves
 * the default.
 */
#include "tests/support/layered_fixture.h"

namespace testing_support {

scenes::GameStartupSettings LayeredFixture::With(unsigned layers) const {
  scenes::GameStartupSettings s;
  const std::filesystem::path content = SourceDir() / "content";
  if (layers & kDevice) {
    s.device.emplace();
    s.device->folder = device_dir_.path();
  }
  if (layers & kPreferences) s.preferences = device_dir_.path();
  if (layers & kCloud) s.cloud = scenes::CloudFolders{cloud_dir_.str(), device_dir_.str()};
  if (layers & kContent) s.content = content;
  if (layers & kMaps) {
    maps::MapServiceSettings maps;
    maps.gazetteer_file = content / "gazetteer.json";
    s.maps = maps;
  }
  s.scenes = (layers & kScenes) != 0;
  return s;
}

std::unique_ptr<engine::Startup> LayeredFixture::MakeStartup() {
  // Layers() is asked again at each start, so a restart builds its settings afresh.
  return std::make_unique<scenes::GameStartup>(Layers());
}

}  // namespace testing_support
