// The game's build list: every scene by build index, with the builder that
// lays out its objects. The program's start-up opens it (Open); tests install
// it to load a real scene.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/result.h"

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
  // What the program's engine starts with: the wardrobe items' models, the
  // build list, and (unless not asked) scene 0 loading at the end of the
  // first frame.
  static engine::Status Open(engine::Engine& engine, bool open_scene_0 = true);
};

// Each builder creates one scene's objects, as an editor would lay them out.
void BuildSignInScene();
void BuildCharacterSelectionScene();
void BuildGameScene();
void BuildLoadingScene();
void BuildMiniGamesScene();

}  // namespace scenes
