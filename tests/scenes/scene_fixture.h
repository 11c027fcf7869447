// The game's real scenes for a test to load: the program's start-up with
// the device open on the test's device folder, the content pack of the
// source tree and the game's build list, no scene opened yet; scenario
// steps play on its frames (a ScenarioFixture). CentreOf and TapOn reach
// an interface element by name or path, as a finger would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input_driver.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/support/scenario_fixture.h"

namespace scenes_test {

class SceneFixture : public testing_support::ScenarioFixture {
 protected:
  scenes::GameStartupSettings Layers() override {
    scenes::GameStartupSettings s = With(kDevice | kContent | kScenes);
    s.open_scene_0 = false;
    return s;
  }

  // The screen point at the middle of an interface element; the origin
  // (and a failure) when there is no such active object.
  static engine::Vector2 CentreOf(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    if (!object) return {};
    return engine::RectTransformUtility::ScreenRect(
               static_cast<engine::RectTransform&>(object->transform()))
        .center();
  }
  // A tap on the element's middle, and the frames for its click to land.
  void TapOn(const std::string& path) {
    engine::InputDriver::Tap(CentreOf(path));
    Step(3);
  }
};

}  // namespace scenes_test
