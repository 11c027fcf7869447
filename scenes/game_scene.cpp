#include "game/shell/dialog_script.h"
#include "scenes/game/achievements_page.h"
#include "scenes/game/dialogue_panel.h"
#include "scenes/game/game_map.h"
#include "scenes/game/map_overlay.h"
#include "scenes/game/page_bar.h"
#include "scenes/game/profile_editor.h"
#include "scenes/game/profile_page.h"
#include "scenes/game/settings_panel.h"
#include "scenes/game/wardrobe_page.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/scene_list.h"
#include "scenes/shell/page_navigator.h"

namespace scenes {

void BuildGameScene() {
  GameMap::Build();
  engine::Canvas& canvas = SceneKit::ScreenCanvas();
  SceneKit::Label("Title", canvas.transform(), "Trailhunt", {0, 890}, {1000, 110}, 64);
  PageBar bar(canvas.transform());
  engine::CanvasGroup& overlay = BuildMapOverlay(bar.Pages());
  // Page 0 shows the map itself: a page with nothing on it.
  bar.AddPage(0, "Map", SceneKit::Page("MAP PAGE", bar.Pages()).gameObject());
  bar.AddPage(1, "Profile", BuildProfilePage(bar.Pages()));
  bar.AddPage(3, "Awards", BuildAchievementsPage(bar.Pages()));
  bar.AddPage(4, "Settings", BuildSettingsPanel(&bar.Pages()));
  bar.AddPage(5, "Edit", BuildProfileEditor(bar.Pages()));
  bar.AddPage(6, "Wardrobe", BuildWardrobePage(bar.Pages()));
  game::DialogScript& dialog = BuildDialoguePanel(canvas);
  bar.StandOn(static_cast<engine::RectTransform&>(dialog.transform()));
  // The game's introduction, typed out once per device when the scene first opens.
  dialog.dialogueReference = "GameIntroDialogue";
  dialog.dialogueEntries = {game::DialogueEntry{
      0, {"Welcome to Trailhunt!", "Walk to a trail's pin on the map to start its hunt."}}};
  // The main navigator, made last so that it is NavigationManager::Instance.
  bar.Connect(AddPageNavigator(engine::GameObject::Create("MainNavigationManager"), {}, &overlay));
}

}  // namespace scenes
