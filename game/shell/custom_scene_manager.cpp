/*
 * Turns a request by index, name or neighbour into a checked scene name, then stores it and opens
 * the loading scene. The check comes before OpenLoading, so a rejected request leaves the earlier
 * target as it was.
 */
#include "game/shell/custom_scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_manager.h"

namespace game {

std::string CustomSceneManager::targetScene;

namespace {

int SceneCount() {
  return static_cast<int>(engine::Engine::Current().Scenes().BuildList().size());
}

int ActiveBuildIndex() {
  return engine::SceneManager::GetActiveScene().buildIndex();
}

}  // namespace

void CustomSceneManager::OpenLoading(const std::string& target) {
  engine::ProcessState::Register("game::CustomSceneManager", [] { targetScene.clear(); });
  // Stored before the load is requested, so the target is in place when the loading scene reads
  // it.
  targetScene = target;
  engine::SceneManager::LoadScene(kLoadingScene, engine::LoadSceneMode::Single);
}

void CustomSceneManager::ChangeSceneByIndex(int index) {
  if (index < 0 || index >= SceneCount()) {
    engine::Debug::LogWarning("Invalid scene index: " + std::to_string(index));
    return;
  }
  OpenLoading(engine::Engine::Current().Scenes().BuildList()[index].name);
}

void CustomSceneManager::ChangeSceneByName(const std::string& sceneName) {
  if (engine::Engine::Current().Scenes().BuildIndexOf(sceneName) < 0) {
    engine::Debug::LogWarning("Scene name not found: " + sceneName);
    return;
  }
  OpenLoading(sceneName);
}

void CustomSceneManager::LoadNextScene() {
  int n = SceneCount();
  // Avoids a modulo by zero; index 0 then fails the range check and is logged.
  if (n == 0) return ChangeSceneByIndex(0);
  ChangeSceneByIndex(((ActiveBuildIndex() + 1) % n + n) % n);
}

void CustomSceneManager::LoadPreviousScene() {
  int n = SceneCount();
  if (n == 0) return ChangeSceneByIndex(0);
  // With 3 scenes and scene 0 active, (0 + 3 - 1) % 3 = 2, the last scene.
  ChangeSceneByIndex(((ActiveBuildIndex() + n - 1) % n + n) % n);
}

std::string CustomSceneManager::GetTargetScene() {
  return targetScene;
}

}  // namespace game
