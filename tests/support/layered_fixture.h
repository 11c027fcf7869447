// LayeredFixture: a GameFixture whose start-up is the program's
// (scenes::GameStartup) with the layers Layers() names, on the fixture's
// folders and the source tree's content. Layers open in the program's
// order whichever a fixture names, and close in reverse after each test.
#pragma once

#include <memory>

#include "scenes/game_startup.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

class LayeredFixture : public GameFixture {
 protected:
  enum Layer : unsigned {
    kDevice = 1 << 0,
    kPreferences = 1 << 1,
    kCloud = 1 << 2,
    kContent = 1 << 3,
    kMaps = 1 << 4,
    kScenes = 1 << 5,
  };

  // The layers to open over the engine; none unless a fixture says.
  virtual scenes::GameStartupSettings Layers() { return With(0); }
  // The settings that open `layers` (Layer values or'ed together) on the
  // fixture's device and cloud folders, each with its defaults.
  scenes::GameStartupSettings With(unsigned layers) const;

  std::unique_ptr<engine::Startup> MakeStartup() final;
};

}  // namespace testing_support
