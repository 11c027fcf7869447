/*
 * Loads the game's built scenes through the engine's scene manager and checks what each one leaves
 * standing: name, camera, title, loading bar, kept objects and main navigator. Every test first
 * installs the scene list on the fixture's engine, because loads by index or by name depend on it.
 * Each load is followed by at least one frame before anything is looked up. Pointers from a lookup
 * are asserted before they are used, so a missing object ends the test instead of crashing it.
 */
#include "scenes/scene_list.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/shell/custom_scene_manager.h"
#include "tests/support/game_fixture.h"

namespace {

class SceneListTest : public testing_support::GameFixture {};

TEST_F(SceneListTest, EveryBuiltSceneHasItsNameACameraAndATitledScreen) {
  scenes::SceneList::Install(engine());
  const std::vector<std::string> names = {"SignIn", "CharacterSelection", "Game", "Loading",
                                          "MiniGamesScene"};
  // The mini-games open over the game, so their canvas has a name of its own.
  const std::vector<std::string> titles = {"Canvas/Title", "Canvas/Title", "Canvas/Title",
                                           "Canvas/Title", "MiniGamesCanvas/Title"};
  // The names stand in build order and double as the expected indices, e.g. index 2 must load
  // "Game". A list of another length stops the test before the loop.
  ASSERT_EQ(engine().Scenes().BuildList().size(), names.size());
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    engine::SceneManager::LoadScene(i);
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), names[i]);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), i);
    auto* camera = engine::GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr) << names[i];
    EXPECT_EQ(engine::Camera::main(), camera->GetComponent<engine::Camera>()) << names[i];
    EXPECT_NE(engine::EventSystem::current(), nullptr) << names[i];
    auto* title = engine::GameObject::Find(titles[i]);
    ASSERT_NE(title, nullptr) << names[i];
    EXPECT_FALSE(title->GetComponent<engine::Text>()->text.empty()) << names[i];
  }
}

}  // namespace

namespace {

TEST_F(SceneListTest, ASceneChangePassesThroughTheLoadingScreen) {
  scenes::SceneList::Install(engine());
  engine::SceneManager::LoadScene("Game");
  Step();
  game::CustomSceneManager::ChangeSceneByName("CharacterSelection");
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "Loading"; }, 5,
                       "the loading scene"));
  // Keeps the last reading of the bar: on a frame where the bar can't be found, the value stays as
  // it was. Starting at 0 makes the check below fail if no bar ever shows.
  float shown = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (auto* bar = engine::GameObject::Find("Canvas/ProgressBar"))
          shown = bar->GetComponent<engine::Slider>()->value();
        return engine::SceneManager::GetActiveScene().name() == "CharacterSelection";
      },
      120, "the character selection scene"));
  EXPECT_FLOAT_EQ(shown, 1);
  EXPECT_NE(engine::GameObject::Find("Canvas/Title"), nullptr);
}

}  // namespace

namespace {

TEST_F(SceneListTest, TheSignInScenesPersistentServicesOutliveSceneChangesOnce) {
  scenes::SceneList::Install(engine());
  engine::SceneManager::LoadScene("SignIn");
  Step(2);
  const std::vector<std::string> kept = {"PlayerPrefsManager", "FirebaseManager", "Account",
                                         "Database"};
  // Holds the objects of the first load themselves, in the order of the names, so that survival is
  // checked on them and not on a later namesake.
  std::vector<engine::Ref<engine::GameObject>> first;
  for (const auto& name : kept) {
    auto* object = engine::GameObject::Find(name);
    ASSERT_NE(object, nullptr) << name;
    first.emplace_back(object);
  }
  engine::SceneManager::LoadScene("Game");
  Step(2);
  engine::SceneManager::LoadScene("SignIn");  // a logout reloads the sign-in scene
  Step(3);
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_TRUE(first[i]) << kept[i] << " survives the scene changes";
    int copies = 0;
    // Find returns a single object and couldn't reveal a duplicate, so the whole tag is searched:
    // 0 means the object is gone, 2 that a reload left a second one.
    for (auto* scene_object : engine().Scenes().FindAllWithTag("Untagged"))
      if (scene_object->name() == kept[i]) ++copies;
    EXPECT_EQ(copies, 1) << kept[i] << ": later copies remove themselves";
  }
}

}  // namespace

#include "game/shell/navigation_manager.h"

namespace {

TEST_F(SceneListTest, TheGameScenesMainNavigatorIsTheLastMadeAndSkipsMissingPages) {
  scenes::SceneList::Install(engine());
  engine::SceneManager::LoadScene("Game");
  Step(2);
  auto* host = engine::GameObject::Find("MainNavigationManager");
  ASSERT_NE(host, nullptr);
  auto* main = host->GetComponent<game::NavigationManager>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(game::NavigationManager::Instance.get(), main);
  main->ShowByIndex(2);  // the collection page is not built yet: nothing happens, nothing breaks
  main->ShowByIndex(1);
  Step(40);
  // The log is the only witness here: the frames above give both page calls time to go wrong.
  EXPECT_FALSE(log_.ContainsSubstring("Exception"));
}

}  // namespace
