// Scene loading by name or build index, on the current engine. A wrong
// name or index is logged as an error and nothing happens (async calls
// return nullptr).
#pragma once

#include <memory>
#include <string>

#include "engine/core/async_operation.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

class SceneManager {
 public:
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int build_index);

  static Scene& GetActiveScene();
  static bool SetActiveScene(Scene& scene);
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(const std::string& name);
  static int sceneCountInBuildSettings();
};

}  // namespace engine
