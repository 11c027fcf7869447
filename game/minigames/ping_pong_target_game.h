// The target game, played on the interface: a target slides back and forth
// between two points and the player taps to stop it as close as possible to
// a goal marker. Each stop is one round, judged a hit within `winRadius` of
// the marker (in x and y; depth does not count) and shown on that round's
// indicator, green for a hit and red for a miss. Once `roundsToWin` rounds
// have been played the visit is won through the chooser, whatever the hits.
//
// The start control calls StartGame; until then, and during the pause
// after each stop, taps change nothing. The target's place follows the
// engine clock (a triangle wave, each way in 100 / moveSpeed seconds), so a
// resumed target goes on from the phase of the current time. No round
// starts and no indicator is touched once all rounds have been played.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/minigames/chose_game_script.h"

namespace game {

class PingPongTargetGame : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> target;  // moved through its anchored position
  float moveSpeed = 200;                      // a full back-and-forth lasts 200 / moveSpeed s
  engine::Vector2 leftPos;
  engine::Vector2 rightPos;
  engine::Ref<engine::Transform> winCheckPoint;
  float winRadius = 50;  // in the interface's world units
  // One per round, in round order.
  std::vector<engine::Ref<engine::Image>> roundIndicators;
  float nextRoundDelay = 1;
  int roundsToWin = 3;
  bool isMoving = false;
  int currentRound = 0;
  engine::Ref<ChoseGameScript> choseGameManager;

  // The target's weight between leftPos (0) and rightPos (1) at a time.
  static float Weight(double time, float moveSpeed);

  void StartGame();
  void Update() override;

  engine::Routine MoveTarget();
  void CheckRound();
  engine::Routine NextRound();
  void WinGame();

 private:
  engine::NotCopied<engine::RoutineHandle> mover_;
};

}  // namespace game
