// The chooser of the mini-games scene: it holds the scene's games and is
// told when one of them is won. A visit of the mini-games scene is won
// once: `won` is one flag for the whole run, which the first win sets and
// which stays set until the next visit clears it.
//
// So far the chooser only records the win; picking the game to play and
// handing the won letter back to the collection come with the collection's
// side of the visit.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class ChoseGameScript : public engine::Component {
 public:
  // The current visit of the mini-games scene has been won.
  static bool won;

  // The game objects of the scene, in the order the scene lists them.
  std::vector<engine::Ref<engine::GameObject>> Games;

  // Declares the current visit won; a visit already won stays as it is.
  void ValidateResult();
};

}  // namespace game
