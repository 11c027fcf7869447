/*
 * Static calls are forwarded to the current engine's SceneLoader, and no state is kept here. A
 * load by name is first turned into a build index, while an unload is first turned into a scene
 * from the loaded list, so each kind of miss is logged here before the loader is asked.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/log.h"

namespace engine {
namespace {

// Logs the miss itself, so callers only test for a negative index and return without a second
// message.
int IndexOf(const std::string& name) {
  int index = Engine::Current().Scenes().BuildIndexOf(name);
  if (index < 0)
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build list");
  return index;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  int index = IndexOf(name);
  if (index >= 0) Engine::Current().Scenes().LoadScene(index, mode);
}

void SceneManager::LoadScene(int build_index, LoadSceneMode mode) {
  Engine::Current().Scenes().LoadScene(build_index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  int index = IndexOf(name);
  return index >= 0 ? Engine::Current().Scenes().LoadSceneAsync(index, mode) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int build_index, LoadSceneMode mode) {
  return Engine::Current().Scenes().LoadSceneAsync(build_index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Debug::LogError("Unload: scene '" + name + "' is not loaded");
    return nullptr;
  }
  return Engine::Current().Scenes().UnloadSceneAsync(scene);
}

// Takes the first loaded match in list order: if two loaded scenes share the build index, one call
// unloads just the earlier one.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int build_index) {
  for (auto& s : Engine::Current().Scenes().LoadedScenes())
    if (s->buildIndex() == build_index && s->isLoaded())
      return Engine::Current().Scenes().UnloadSceneAsync(s.get());
  Debug::LogError("Unload: no loaded scene has build index " + std::to_string(build_index));
  return nullptr;
}

Scene& SceneManager::GetActiveScene() {
  return Engine::Current().Scenes().ActiveScene();
}
bool SceneManager::SetActiveScene(Scene& scene) {
  return Engine::Current().Scenes().SetActiveScene(&scene);
}
int SceneManager::sceneCount() {
  return static_cast<int>(Engine::Current().Scenes().LoadedScenes().size());
}

// Valid indexes run from 0 to sceneCount() - 1. The loader owns the scene, so the pointer must not
// be kept past its removal. Unlike GetSceneByName, this does not check isLoaded().
Scene* SceneManager::GetSceneAt(int index) {
  auto& scenes = Engine::Current().Scenes().LoadedScenes();
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[index].get();
}

// Names are compared exactly, and the first loaded match wins when several share one.
Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& s : Engine::Current().Scenes().LoadedScenes())
    if (s->name() == name && s->isLoaded()) return s.get();
  return nullptr;
}

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(Engine::Current().Scenes().BuildList().size());
}

}  // namespace engine
