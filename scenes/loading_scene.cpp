/*
 * Lays out the loading scene on its own canvas and wires the scripts to it: LoadingDots gets the
 * text it animates, LoadingManager the bar it fills.
 */
#include "game/shell/loading_dots.h"
#include "game/shell/loading_manager.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/scene_list.h"

namespace scenes {

void BuildLoadingScene() {
  SceneKit::MainCamera();
  engine::Canvas& canvas = SceneKit::ScreenCanvas();
  SceneKit::Page("Background", canvas.transform(), engine::Color(0.98f, 0.95f, 0.88f, 1));
  SceneKit::Label("Title", canvas.transform(), "Loading", {0, 760}, {1000, 160}, 72);
  engine::Slider& bar = SceneKit::ProgressBar("ProgressBar", canvas.transform(), {0, -200});
  engine::Text& dots =
      SceneKit::Label("LoadingDots", canvas.transform(), "", {0, -300}, {400, 100}, 72);
  dots.gameObject().AddComponent<game::LoadingDots>().textMesh = dots;
  // Group without a parent leaves the manager at the scene's root, outside the canvas.
  SceneKit::Group("LoadingManager").AddComponent<game::LoadingManager>().progressBar = bar;
}

}  // namespace scenes
