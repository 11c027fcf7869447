// A running engine with the game's build list installed, the device open on
// the test's device folder and the content pack of the source tree: what a
// test needs to load the game's real scenes.
#pragma once

#include "device/device.h"
#include "engine/assets/content_folder.h"
#include "scenes/scene_list.h"
#include "tests/support/game_fixture.h"

namespace scenes_test {

class SceneFixture : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    device::Device::Open(device_dir_.path());
    engine::ContentFolder::SetRoot(testing_support::SourceDir() / "content");
    scenes::SceneList::Install(engine());
  }
  void TearDown() override {
    device::Device::Close();
    GameFixture::TearDown();
  }
};

}  // namespace scenes_test
