#include "scenes/game/dialogue_panel.h"
#include "scenes/game/settings_panel.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/scene_list.h"

namespace scenes {

void BuildGameScene() {
  SceneKit::MainCamera();
  engine::Canvas& canvas = SceneKit::ScreenCanvas();
  SceneKit::Page("Background", canvas.transform(), engine::Color(0.98f, 0.95f, 0.88f, 1));
  SceneKit::Label("Title", canvas.transform(), "Trailhunt", {0, 760}, {1000, 160}, 72);
  BuildSettingsPanel(&canvas.rectTransform());
  BuildDialoguePanel(canvas);
}

}  // namespace scenes
