// Every scene change goes through the "Loading" scene: these calls remember
// the wanted scene in targetScene and open "Loading" as a single load; the
// loading scene's LoadingManager then loads the target. A scene index or name
// that is not in the build list is logged as a warning and changes nothing.
#pragma once

#include <string>

namespace game {

class CustomSceneManager {
 public:
  static constexpr const char* kLoadingScene = "Loading";

  // Lives for the whole run; each change overwrites it.
  static std::string targetScene;

  static void ChangeSceneByIndex(int index);
  static void ChangeSceneByName(const std::string& sceneName);
  // The scene after (before) the active one in build order, wrapping round.
  static void LoadNextScene();
  static void LoadPreviousScene();
  static std::string GetTargetScene();

 private:
  static void OpenLoading(const std::string& target);
};

}  // namespace game
