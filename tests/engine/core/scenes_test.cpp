/*
 * Loads and unloads scenes from a three-entry build list and checks which objects exist
 * afterwards, which scene is active and in what order the callbacks come. Each scene's build
 * function creates one object with a Recorder, so its callbacks land in the shared Journal under
 * the object's name. Requests take effect only as frames are stepped, so the tests compare the
 * state before and after Step.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/game_fixture.h"

namespace {

using core_test::Journal;
using core_test::JournalOf;
using core_test::Recorder;
using engine::GameObject;
using engine::SceneManager;
using Lines = std::vector<std::string>;

class Scenes : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Journal().clear();
    // Makes a build function that notes its own call and then creates the object, so the journal
    // shows where building falls among the callbacks of the old and the new scene.
    auto scene = [](const char* object) {
      return [object] {
        Journal().push_back(std::string("build ") + object);
        GameObject::Create(object).AddComponent<Recorder>().label = object;
      };
    };
    // The order gives the build indexes, so "Game" is 1. The third value on "Loading" spreads its
    // preparation over three frames; the other two have nothing to prepare.
    engine().Scenes().SetBuildList(
        {{"SignIn", scene("a")}, {"Game", scene("b")}, {"Loading", scene("c"), 3}});
  }
};

TEST_F(Scenes, SingleLoadHappensAtTheEndOfTheFrame) {
  SceneManager::LoadScene("SignIn");
  Step();
  auto& first = *GameObject::Find("a");
  // A Ref turns false when its object is destroyed, so it can be tested afterwards, unlike the
  // plain reference.
  engine::Ref<GameObject> a(first);
  Journal().clear();
  SceneManager::LoadScene(1);
  // The request alone changes nothing: the old scene stays active until the end of the next frame.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "SignIn");
  Step();
  EXPECT_FALSE(a);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  // The old scene's last frame runs, then it goes; the new one wakes.
  EXPECT_EQ(Journal(), (Lines{"a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "build b",
                              "b.Awake", "b.OnEnable"}));
  Journal().clear();
  Step();
  // The new object woke at the end of the previous frame, so its Start and first Update come only
  // in this one.
  EXPECT_EQ(JournalOf("b"), (Lines{"Start", "Update", "LateUpdate"}));
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  SceneManager::LoadScene("SignIn");
  Step();
  auto op = SceneManager::LoadSceneAsync("Loading");
  ASSERT_NE(op, nullptr);
  // Set before the first step, so the scene cannot be activated as soon as its preparation is
  // done.
  op->SetAllowSceneActivation(false);
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    Step();
    progress.push_back(op->progress());
  }
  // Preparation fills the range up to 0.9 in three equal parts: 0.3 after the first step and 0.9
  // after the third. Further steps leave it there while activation is held back.
  EXPECT_FLOAT_EQ(progress[0], 0.3f);
  EXPECT_FLOAT_EQ(progress[2], 0.9f);
  EXPECT_FLOAT_EQ(progress[5], 0.9f);
  EXPECT_FALSE(op->isDone());
  // Until activation, the old scene and its object stay in place.
  EXPECT_NE(GameObject::Find("a"), nullptr);
  op->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  EXPECT_NE(GameObject::Find("c"), nullptr);
}

TEST_F(Scenes, AsyncLoadWithNothingToPrepareIsReadyTheFrameAfterTheRequest) {
  auto op = SceneManager::LoadSceneAsync("Game");
  op->SetAllowSceneActivation(false);
  Step();
  // With no preparation frames, a single step reaches the holding point.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(op->isDone());
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
  SceneManager::LoadScene("Game");
  Step();
  auto op = SceneManager::LoadSceneAsync("SignIn", engine::LoadSceneMode::Additive);
  ASSERT_TRUE(RunUntil([&] { return op->isDone(); }, 5));
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_NE(GameObject::Find("a"), nullptr);
  // New objects join the active scene, not the additive one.
  EXPECT_EQ(&GameObject::Create("made later").scene(), &SceneManager::GetActiveScene());
  auto unload = SceneManager::UnloadSceneAsync("SignIn");
  ASSERT_NE(unload, nullptr);
  Step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  // The object of the active scene must survive, since unloading goes by scene and not by age or
  // name.
  EXPECT_NE(GameObject::Find("b"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, WrongNamesAndIndexesAreLoggedAndIgnored) {
  SceneManager::LoadScene("Nowhere");
  // The list has three entries, so index 9 is out of range. The plain loads report failure only in
  // the log, while the async calls below also return null.
  SceneManager::LoadScene(9);
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
  Step();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "Scene with build index 9 couldn't be loaded because it is not in the build list"));
}

}  // namespace
