#include "scenes/scene_list.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "tests/support/game_fixture.h"

namespace {

class SceneListTest : public testing_support::GameFixture {};

TEST_F(SceneListTest, EveryBuiltSceneHasItsNameACameraAndATitledScreen) {
  scenes::SceneList::Install(engine());
  const std::vector<std::string> names = {"SignIn", "CharacterSelection", "Game", "Loading",
                                          "MiniGamesScene"};
  ASSERT_EQ(engine().BuildList().size(), names.size());
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    engine::SceneManager::LoadScene(i);
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), names[i]);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), i);
    auto* camera = engine::GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr) << names[i];
    EXPECT_EQ(engine::Camera::main(), camera->GetComponent<engine::Camera>()) << names[i];
    EXPECT_NE(engine::EventSystem::current(), nullptr) << names[i];
    auto* title = engine::GameObject::Find("Canvas/Title");
    ASSERT_NE(title, nullptr) << names[i];
    EXPECT_FALSE(title->GetComponent<engine::Text>()->text.empty()) << names[i];
  }
}

}  // namespace
