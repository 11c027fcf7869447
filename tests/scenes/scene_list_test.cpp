#include "scenes/scene_list.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "tests/support/game_fixture.h"

namespace {

class SceneListTest : public testing_support::GameFixture {};

TEST_F(SceneListTest, EveryBuiltSceneHasItsNameAndAMainCamera) {
  scenes::SceneList::Install(engine());
  const std::vector<std::string> names = {"SignIn", "CharacterSelection", "Game", "Loading",
                                          "MiniGamesScene"};
  ASSERT_EQ(engine().BuildList().size(), names.size());
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    engine::SceneManager::LoadScene(i);
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), names[i]);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), i);
    EXPECT_NE(engine::GameObject::FindWithTag("MainCamera"), nullptr) << names[i];
  }
}

}  // namespace
