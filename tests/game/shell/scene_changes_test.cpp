/*
 * Drives scene changes through the real engine loop, on a build list whose scenes each create one
 * marker object, so a lookup by name tells which scene is up. A change request records its target,
 * the Loading scene comes up on the next step, and its loader then fills the bar and switches to
 * the target. Tests therefore request a change, step, and poll the active scene or the bar until a
 * condition holds. How long Loading stays up depends on the number of frames the Game scene takes
 * to prepare, which a test can raise by rebuilding the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/shell/custom_scene_manager.h"
#include "game/shell/loading_dots.h"
#include "game/shell/loading_manager.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using game::CustomSceneManager;

// The game's scene order, with a loading scene built like the real one: a
// progress bar driven by LoadingManager and a label animated by LoadingDots.
class SceneChanges : public testing_support::GameFixture {
 protected:
  // The base fixture must be set up first, since the build list is given to its engine. Positions
  // in the list are the scene indexes used by the tests: SignIn is 0, Game is 2 and MiniGamesScene
  // is 4.
  void SetUp() override {
    GameFixture::SetUp();
    auto plain = [](const char* marker) { return [marker] { GameObject::Create(marker); }; };
    engine().Scenes().SetBuildList({
        {"SignIn", plain("in SignIn")},
        {"CharacterSelection", plain("in CharacterSelection")},
        {"Game", plain("in Game"), game_prepare_frames_},
        {"Loading",
         [] {
           auto& bar = GameObject::CreateWith<engine::RectTransform>("Progress bar");
           auto& slider = bar.AddComponent<engine::Slider>();
           // The slider is made before the loader so that it can be assigned to progressBar while
           // the scene is being built, before the loader's first frame.
           GameObject::Create("Loader").AddComponent<game::LoadingManager>().progressBar = slider;
           auto& dots = GameObject::CreateWith<engine::RectTransform>("Dots");
           dots.AddComponent<engine::Text>();
           dots.AddComponent<game::LoadingDots>();
         }},
        {"MiniGamesScene", plain("in MiniGamesScene")},
    });
  }

  // The frame count is read only while SetUp builds the list, so it has to change between the two
  // calls. Tearing down first also keeps the calls paired, as the test framework runs TearDown
  // once more at the end.
  void Rebuild(int game_prepare_frames) {
    TearDown();
    game_prepare_frames_ = game_prepare_frames;
    SetUp();
  }
  // Loads directly, without passing through Loading. The step is needed because the new scene
  // becomes active only on the next frame.
  void Open(const std::string& scene) {
    SceneManager::LoadScene(scene);
    Step();
  }
  std::string Active() { return SceneManager::GetActiveScene().name(); }
  // Gives null when no progress bar exists, which is the case outside Loading, so callers that
  // poll across a scene change must check the result.
  engine::Slider* Bar() {
    auto* bar = GameObject::Find("Progress bar");
    return bar ? bar->GetComponent<engine::Slider>() : nullptr;
  }
  engine::Text* Dots() {
    auto* dots = GameObject::Find("Dots");
    return dots ? dots->GetComponent<engine::Text>() : nullptr;
  }

  int game_prepare_frames_ = 0;
};

TEST_F(SceneChanges, ChangeByNameGoesThroughLoadingAndHoldsAFullBarForHalfASecond) {
  Open("SignIn");
  auto& keeper = GameObject::Create("Survivor");
  // The marked object must still be found after two scene changes, into Loading and then into
  // Game, while the ordinary marker of SignIn disappears with its scene.
  engine::DontDestroyOnLoad(keeper);
  CustomSceneManager::ChangeSceneByName("Game");
  EXPECT_EQ(CustomSceneManager::GetTargetScene(), "Game");
  Step();
  ASSERT_EQ(Active(), "Loading");
  EXPECT_EQ(GameObject::Find("in SignIn"), nullptr);

  // Nothing to prepare: the bar is full as soon as the load is ready...
  ASSERT_TRUE(RunUntil([&] { return Bar() && Bar()->value() == 1.0f; }, 10, "a full bar"));
  double full_at = engine::Time::time();
  // ...and the scene comes no earlier than 0.5 s later, with the bar full.
  ASSERT_TRUE(RunUntil(
      [&] {
        // The bar exists only while Loading is active, so its value is read behind this check; on
        // the frame of the switch Bar() would be null.
        if (Active() == "Loading") {
          EXPECT_FLOAT_EQ(Bar()->value(), 1.0f);
        }
        return Active() == "Game";
      },
      60, "the Game scene"));
  double waited = engine::Time::time() - full_at;
  // The small tolerance absorbs rounding in the summed frame times. The upper bound allows three
  // extra frames, so at 60 frames a second the wait must lie between 0.5 and 0.55 s.
  EXPECT_GE(waited, 0.5 - 1e-6);
  EXPECT_LE(waited, 0.5 + 3.0 / 60);
  EXPECT_NE(GameObject::Find("in Game"), nullptr);
  EXPECT_EQ(GameObject::Find("Loader"), nullptr);
  EXPECT_NE(GameObject::Find("Survivor"), nullptr);
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Warning).empty());
}

TEST_F(SceneChanges, BarFollowsTheLoadUpToNinetyPercent) {
  Rebuild(6);  // a Game scene that takes a few frames to prepare
  Open("SignIn");
  // Index 2 is Game in the build list, the one entry with preparation frames.
  CustomSceneManager::ChangeSceneByIndex(2);
  std::vector<float> shown;
  RunUntil(
      [&] {
        // One sample is taken per poll while the bar exists, so the last entry is the value shown
        // just before Loading went away.
        if (auto* bar = Bar()) shown.push_back(bar->value());
        return Active() == "Game";
      },
      120, "the Game scene");
  ASSERT_GE(shown.size(), 8u);
  EXPECT_FLOAT_EQ(shown.front(), 0.0f);
  // Equal neighbours are allowed, because the bar stands still during the final hold; it must only
  // never move back.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  // Partial values on the way, progress / 0.9: never above full.
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](float v) { return v > 0 && v < 1; }));
  EXPECT_FLOAT_EQ(shown.back(), 1.0f);
}

TEST_F(SceneChanges, WrongIndexOrNameWarnsAndStays) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* warning;
  };
  // The list has five scenes, so 5 is the first index past the end and -1 the first before the
  // start. Names are matched with case, so "game" does not find "Game".
  const std::vector<Case> cases = {
      {"index -1", [] { CustomSceneManager::ChangeSceneByIndex(-1); }, "Invalid scene index: -1"},
      {"index N", [] { CustomSceneManager::ChangeSceneByIndex(5); }, "Invalid scene index: 5"},
      {"unknown name", [] { CustomSceneManager::ChangeSceneByName("Nowhere"); },
       "Scene name not found: Nowhere"},
      {"name with the wrong case", [] { CustomSceneManager::ChangeSceneByName("game"); },
       "Scene name not found: game"},
  };
  Open("CharacterSelection");
  // Sets a known target by hand. A rejected request must leave it alone, which the check on
  // GetTargetScene in the loop confirms.
  CustomSceneManager::targetScene = "Game";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    c.call();
    // Two frames are enough for a wrongly accepted request to bring up Loading, which the check on
    // the active scene would then show.
    Step(2);
    EXPECT_EQ(log_.Texts(engine::LogLevel::Warning), std::vector<std::string>{c.warning});
    EXPECT_EQ(Active(), "CharacterSelection");
    EXPECT_EQ(CustomSceneManager::GetTargetScene(), "Game");
  }
}

TEST_F(SceneChanges, NextAndPreviousWrapRoundTheBuildList) {
  struct Case {
    const char* from;
    bool next;
    const char* target;
  };
  // Index 4 plus one wraps to 0, and 0 minus one wraps to 4. The other two cases are plain
  // neighbours: 0 to 1 and 2 to 1.
  const std::vector<Case> cases = {
      {"SignIn", true, "CharacterSelection"},
      {"MiniGamesScene", true, "SignIn"},
      {"SignIn", false, "MiniGamesScene"},
      {"Game", false, "CharacterSelection"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.next ? " next" : " previous"));
    Open(c.from);
    c.next ? CustomSceneManager::LoadNextScene() : CustomSceneManager::LoadPreviousScene();
    EXPECT_EQ(CustomSceneManager::GetTargetScene(), c.target);
    Step();
    EXPECT_EQ(Active(), "Loading");
    // The half-second hold takes about 30 frames, so 60 leaves room for the load itself.
    ASSERT_TRUE(RunUntil([&] { return Active() == c.target; }, 60, c.target));
  }
}

TEST_F(SceneChanges, DotsCycleEveryHalfSecondWhileLoadingIsUp) {
  Rebuild(400);  // keeps the loading screen up for a while
  Open("SignIn");
  CustomSceneManager::ChangeSceneByName("Game");
  Step(2);  // "Loading" built, then its first frame
  ASSERT_NE(Dots(), nullptr);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    seen.push_back(Dots()->text);
    // Half a second is 30 frames. After 29 the text must be unchanged, and the 30th brings the
    // next one, so a change that is early or late by a single frame fails.
    Step(29);
    EXPECT_EQ(Dots()->text, seen.back()) << "changed early, step " << i;
    Step();
  }
  // Five samples show the wrap from three dots back to one. They take 150 frames, well inside the
  // 400 that Game needs to prepare.
  EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "...", ".", ".."}));
}

}  // namespace
