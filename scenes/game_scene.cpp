#include "game/shell/dialog_script.h"
#include "scenes/game/achievements_page.h"
#include "scenes/game/dialogue_panel.h"
#include "scenes/game/profile_editor.h"
#include "scenes/game/profile_page.h"
#include "scenes/game/settings_panel.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/scene_list.h"
#include "scenes/shell/page_navigator.h"

namespace scenes {

void BuildGameScene() {
  SceneKit::MainCamera();
  engine::Canvas& canvas = SceneKit::ScreenCanvas();
  SceneKit::Page("Background", canvas.transform(), engine::Color(0.98f, 0.95f, 0.88f, 1));
  SceneKit::Label("Title", canvas.transform(), "Trailhunt", {0, 760}, {1000, 160}, 72);
  engine::GameObject& profile = BuildProfilePage(canvas.transform());
  engine::GameObject& achievements = BuildAchievementsPage(canvas.transform());
  engine::GameObject& settings = BuildSettingsPanel(&canvas.rectTransform());
  engine::GameObject& editor = BuildProfileEditor(canvas.rectTransform());
  game::DialogScript& dialog = BuildDialoguePanel(canvas);
  // The game's introduction, typed out once per device when the scene first opens.
  dialog.dialogueReference = "GameIntroDialogue";
  dialog.dialogueEntries = {game::DialogueEntry{
      0, {"Welcome to Trailhunt!", "Walk to a trail's pin on the map to start its hunt."}}};
  // The main navigator, made last so that it is NavigationManager::Instance.
  // Page 0 (the trail page) and page 2 (the collection page) are still to
  // come; a missing page is skipped.
  auto group = [](engine::GameObject& page) {
    engine::CanvasGroup* g = page.GetComponent<engine::CanvasGroup>();
    return g ? g : &page.AddComponent<engine::CanvasGroup>();
  };
  AddPageNavigator(engine::GameObject::Create("MainNavigationManager"),
                   {nullptr, group(profile), nullptr, group(achievements), group(settings), group(editor)});
}

}  // namespace scenes
