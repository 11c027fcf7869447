// The game's real scenes for a test to load: the program's start-up with
// the device open on the test's device folder, the content pack of the
// source tree and the game's build list, no scene opened yet; scenario
// steps play on its frames (a ScenarioFixture).
#pragma once

#include "tests/support/scenario_fixture.h"

namespace scenes_test {

class SceneFixture : public testing_support::ScenarioFixture {
 protected:
  scenes::GameStartupSettings Layers() override {
    scenes::GameStartupSettings s = With(kDevice | kContent | kScenes);
    s.open_scene_0 = false;
    return s;
  }
};

}  // namespace scenes_test
