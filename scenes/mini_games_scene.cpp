#include "scenes/kit/scene_kit.h"
#include "scenes/scene_list.h"

namespace scenes {

void BuildMiniGamesScene() {
  SceneKit::MainCamera();
}

}  // namespace scenes
