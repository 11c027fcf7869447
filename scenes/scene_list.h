// The game's build list: every scene by build index, with the builder that
// lays out its objects. The program installs it on its engine and opens
// scene 0; tests install it to load a real scene.
#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace scenes {

class SceneList {
 public:
  static constexpr const char* kSignIn = "SignIn";
  static constexpr const char* kCharacterSelection = "CharacterSelection";
  static constexpr const char* kGame = "Game";
  static constexpr const char* kLoading = "Loading";
  static constexpr const char* kMiniGames = "MiniGamesScene";

  // 0 "SignIn", 1 "CharacterSelection", 2 "Game", 3 "Loading", 4 "MiniGamesScene".
  static std::vector<engine::SceneEntry> Entries();
  // Sets the build list of the engine, registers the editable fields the
  // scenes use and names the game's own layers.
  static void Install(engine::Engine& engine);
};

// Each builder creates one scene's objects, as an editor would lay them out.
void BuildSignInScene();
void BuildCharacterSelectionScene();
void BuildGameScene();
void BuildLoadingScene();
void BuildMiniGamesScene();

}  // namespace scenes
