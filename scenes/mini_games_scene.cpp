/*
 * Builds the mini-games scene: first the stage, then the chooser, then the games, whose builders
 * need both.
 */
#include "game/minigames/chose_game_script.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/minigames/cup_game.h"
#include "scenes/minigames/mini_games_stage.h"
#include "scenes/minigames/puzzle_board.h"
#include "scenes/minigames/target_game.h"
#include "scenes/scene_list.h"

namespace scenes {

void BuildMiniGamesScene() {
  MiniGamesStage stage = BuildMiniGamesStage();
  // Made before the games because each builder takes it. The braced list is evaluated left to
  // right, and the camera's position is read at that moment for the puzzle board.
  auto& chooser = engine::GameObject::Create("GameChooser").AddComponent<game::ChoseGameScript>();
  // The games, in the order the chooser lists them; every one starts inactive.
  chooser.Games = {
      BuildCupGame(*stage.world, chooser),
      BuildTargetGame(stage.canvas->rectTransform(), chooser),
      BuildPuzzleBoard(*stage.world, chooser, stage.camera->transform().position()),
  };
  SceneKit::Label("Title", stage.canvas->transform(), "Mini-games", {0, 820}, {1000, 140}, 64);
}

}  // namespace scenes
