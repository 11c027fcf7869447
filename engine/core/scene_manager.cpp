#include "engine/core/scene_manager.h"

#include "engine/core/log.h"

namespace engine {
namespace {

int IndexOf(const std::string& name) {
  int index = Engine::Current().BuildIndexOf(name);
  if (index < 0)
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build list");
  return index;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  int index = IndexOf(name);
  if (index >= 0) Engine::Current().LoadScene(index, mode);
}

void SceneManager::LoadScene(int build_index, LoadSceneMode mode) { Engine::Current().LoadScene(build_index, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  int index = IndexOf(name);
  return index >= 0 ? Engine::Current().LoadSceneAsync(index, mode) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int build_index, LoadSceneMode mode) {
  return Engine::Current().LoadSceneAsync(build_index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Debug::LogError("Unload: scene '" + name + "' is not loaded");
    return nullptr;
  }
  return Engine::Current().UnloadSceneAsync(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int build_index) {
  for (auto& s : Engine::Current().LoadedScenes())
    if (s->buildIndex() == build_index && s->isLoaded()) return Engine::Current().UnloadSceneAsync(s.get());
  Debug::LogError("Unload: no loaded scene has build index " + std::to_string(build_index));
  return nullptr;
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }
bool SceneManager::SetActiveScene(Scene& scene) { return Engine::Current().SetActiveScene(&scene); }
int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().LoadedScenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& scenes = Engine::Current().LoadedScenes();
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[index].get();
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& s : Engine::Current().LoadedScenes())
    if (s->name() == name && s->isLoaded()) return s.get();
  return nullptr;
}

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(Engine::Current().BuildList().size());
}

}  // namespace engine
