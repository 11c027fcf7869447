/*
 * Assembles the character selection scene: the camera, a background page with its title on the
 * default canvas, then the chooser on a canvas of its own.
 */
#include "scenes/character_selection/character_pages.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/scene_list.h"

namespace scenes {

void BuildCharacterSelectionScene() {
  SceneKit::MainCamera();
  engine::Canvas& canvas = SceneKit::ScreenCanvas();
  SceneKit::Page("Background", canvas.transform(), engine::Color(0.98f, 0.95f, 0.88f, 1));
  SceneKit::Label("Title", canvas.transform(), "Choose your character", {0, 760}, {1000, 160}, 72);
  BuildCharacterPages();
}

}  // namespace scenes
