#include "scenes/kit/scene_kit.h"
#include "scenes/scene_list.h"

namespace scenes {

void BuildLoadingScene() {
  SceneKit::MainCamera();
}

}  // namespace scenes
