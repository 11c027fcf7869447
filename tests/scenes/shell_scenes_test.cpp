/*
 * Runs the shell's scenes frame by frame and checks them from outside, through the managers'
 * Instance pointers and objects found by path. Each test starts on SignIn, one frame in. What
 * takes time is awaited with RunUntil and a frame budget, so a stalled change fails with a named
 * reason instead of hanging.
 */
#include <gtest/gtest.h>

#include "device/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/shell/custom_scene_manager.h"
#include "game/shell/dialog_script.h"
#include "game/shell/navigation_manager.h"
#include "game/shell/notification_manager.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/scene_list.h"
#include "scenes/shell/page_navigator.h"
#include "scenes/sign_in/notifications.h"
#include "tests/scenes/scene_fixture.h"

namespace {

using engine::GameObject;

// The built scenes as the player meets them: sign-in with its notifier, a
// change through the loading screen, and the game scene's dialogue panel.
class ShellScenes : public scenes_test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    engine::SceneManager::LoadScene("SignIn");
    Step();
  }
  std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(ShellScenes, PopupsAppearAtTheTopAndGoAway) {
  auto& manager = *game::NotificationManager::Instance;
  manager.OnNotificationToggle(true);
  manager.ShowInGameNotification("New Devuvuv!", "You just collected a new Devuvuv");
  auto* area = GameObject::Find("NotificationManager/Notifications");
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->transform().childCount(), 1);
  auto& popup = area->transform().GetChild(0)->gameObject();
  EXPECT_EQ(popup.FindChild("Title")->GetComponent<engine::Text>()->text, "New Devuvuv!");
  // A Ref turns false once its object is destroyed, which is what the wait needs; the plain
  // reference must not be used after that.
  engine::Ref<GameObject> shown(popup);
  // The budget is the pop-up's life in frames at 60 a second plus 5 spare: a life of 2 seconds
  // would give 125.
  RunUntil([&] { return !shown; }, static_cast<int>(scenes::kPopupSeconds * 60) + 5,
           "the pop-up to go");
  // The budget limits the life from above and this check from below, so a pop-up that vanishes at
  // once also fails.
  EXPECT_GE(engine::Time::time(), scenes::kPopupSeconds);
}

TEST_F(ShellScenes, GameOpensThroughTheLoadingScreenAndKeepsTheNotifier) {
  // Held across both scene changes, so the later comparison shows the same object and not a new
  // one.
  engine::Ref<game::NotificationManager> notifier = game::NotificationManager::Instance;
  ASSERT_TRUE(notifier);
  game::CustomSceneManager::ChangeSceneByName("Game");
  Step(2);
  ASSERT_EQ(Active(), "Loading");
  auto* bar = GameObject::Find("Canvas/ProgressBar");
  auto* dots = GameObject::Find("Canvas/LoadingDots");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(dots, nullptr);
  ASSERT_TRUE(RunUntil([&] { return bar->GetComponent<engine::Slider>()->value() == 1.0f; }, 10,
                       "a full bar"));
  EXPECT_EQ(dots->GetComponent<engine::Text>()->text, ".");
  ASSERT_TRUE(RunUntil([&] { return Active() == "Game"; }, 60, "the Game scene"));
  EXPECT_EQ(game::NotificationManager::Instance, notifier);
  EXPECT_EQ(GameObject::Find("LoadingManager"), nullptr);
}

TEST_F(ShellScenes, GameScenePanelTypesATrailDialogueWithItsSpeaker) {
  engine::SceneManager::LoadScene("Game");
  Step(2);
  auto& panel = *game::DialogScript::Instance;
  panel.dialogueEntries = {{1, {"The ocean is loud today."}}};
  panel.StartDialogue();
  // The sentence has 24 characters, so 200 frames leave about 8 for each.
  ASSERT_TRUE(RunUntil([&] { return panel.canContinue; }, 200, "the sentence typed"));
  EXPECT_EQ(panel.dialogueText->text, "The ocean is loud today.");
  EXPECT_EQ(panel.CharacterName->text, "Omar");
  // The border has its own wait, as its sprite may still be unset when the text is complete.
  ASSERT_TRUE(RunUntil([&] { return panel.BorderSprite->sprite != nullptr; }, 10, "the border"));
  EXPECT_EQ(panel.BorderSprite->sprite->name, "omar");
  EXPECT_FLOAT_EQ(panel.dialogueCanvasGroup->alpha, 1);
  // The hidden panel lets taps through to the game underneath.
  EXPECT_FALSE(panel.dialogueCanvasGroup->blocksRaycasts);
}

TEST_F(ShellScenes, NavigatorMadeLastIsTheInstance) {
  auto& trailPage = scenes::SceneKit::Group("TrailPage");
  // Null groups still count as pages: the two here give the size of 2 checked at the end.
  auto& trail = scenes::AddPageNavigator(trailPage, {nullptr, nullptr});
  auto& main =
      scenes::AddPageNavigator(scenes::SceneKit::Group("MainNavigationManager"), {nullptr});
  EXPECT_EQ(game::NavigationManager::Instance.get(), &main);
  EXPECT_NE(&trail, &main);
  EXPECT_EQ(trail.canvasGroups.size(), 2u);
}

}  // namespace
