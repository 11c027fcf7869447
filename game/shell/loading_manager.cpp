#include "game/shell/loading_manager.h"

#include <algorithm>

#include "engine/core/scene_manager.h"
#include "game/shell/custom_scene_manager.h"

namespace game {

void LoadingManager::Start() {
  StartCoroutine(LoadAsync(CustomSceneManager::targetScene));
}

engine::Routine LoadingManager::LoadAsync(std::string sceneName) {
  // An unknown or empty name is logged by the scene manager; the loading
  // screen then stays, which is all it can do.
  auto operation = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
  if (!operation) co_return;
  operation->SetAllowSceneActivation(false);
  while (!operation->isDone()) {
    float progress = operation->progress();
    if (progressBar) progressBar->SetValue(std::clamp(progress / 0.9f, 0.0f, 1.0f));
    if (progress >= 0.9f) {
      co_await engine::WaitForSeconds(0.5f);
      operation->SetAllowSceneActivation(true);
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
