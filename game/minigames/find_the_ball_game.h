// The find-the-ball game: a ball is hidden under one of the cups, the cups
// swap places in a run of shuffle moves, and the player taps the cup that
// hides the ball. A right pick wins the visit through the chooser and lifts
// the cup at once, so the ball shows before the scene closes; a wrong pick
// lifts the chosen cup after a pause to show it empty, puts it back, hides
// the ball under a new random cup and shuffles again, as often as needed.
//
// Activating the game object starts a whole game. Picks count only while
// `canPick`, which the end of the last shuffle move sets and a pick clears:
// taps during the shuffles and the reveals are ignored. A tap counts for the
// first cup, in `cups` order, that is the collider's object or above it, so
// a cup's handle and the ball lying under it count as that cup. Messages go
// to the log; the game shows no text. Every cup movement follows a sine
// ease-out and ends exactly on its destination; only one shuffle chain runs
// at a time. Draws come from engine::Random::Default().
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "game/minigames/chose_game_script.h"

namespace game {

class FindTheBallGame : public engine::Component {
 public:
  // The cups; a collider on a cup or below it counts as that cup.
  std::vector<engine::Ref<engine::Transform>> cups;
  // The slot markers on the table, one per cup, in the order of `cups`.
  std::vector<engine::Ref<engine::Transform>> positions;
  engine::Ref<engine::GameObject> ball;
  float moveSpeed = 2;  // a shuffle move lasts 1 / moveSpeed seconds
  float shuffleInterval = 0.5f;
  int totalShuffles = 5;
  float waitBeforeBall = 2;
  float revealHeight = 1;
  float waitAfterReveal = 1.5f;
  // The markers' world positions when the game started: the places the
  // cups are shuffled between.
  std::vector<engine::Vector3> startPositions;
  // Each cup's destination in the current shuffle move.
  std::vector<engine::Vector3> targetPositions;
  engine::Ref<engine::Transform> correctCup;
  bool canPick = false;
  engine::Ref<ChoseGameScript> choseGameManager;

  // The weight of a cup movement at progress t: clamp01(sin(t * pi / 2)).
  static float Ease(float t);

  void OnEnable() override;
  void Update() override;

  engine::Routine MoveCupsToStartPositions();
  engine::Routine ShuffleCups(int shufflesLeft);
  engine::Routine RevealCup(engine::Ref<engine::Transform> cup);
  engine::Routine RevealThenReshuffle(engine::Ref<engine::Transform> cup);
  void PlaceBallUnderRandomCup();

 private:
  // Moves the cups from `from` to `to` together, `rate` units of progress a
  // second, and sets the exact ends.
  engine::Routine MoveCups(std::vector<engine::Vector3> from, std::vector<engine::Vector3> to,
                           float rate);
  // Lifts the cup by revealHeight over half a second.
  engine::Routine LiftCup(engine::Ref<engine::Transform> cup);
  // The cup a tap on `hit` counts for, or nullptr.
  engine::Transform* CupOf(engine::Transform& hit) const;
  void Pick(engine::Transform& cup);

  // Where the ball lay before its first hiding: where a pick detaches it to.
  engine::Ref<engine::Transform> ballHome_;
};

}  // namespace game
