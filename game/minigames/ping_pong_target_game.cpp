/*
 * Moves the target and judges the player's stops. MoveTarget loops without end but moves the
 * target only while isMoving; a press in Update clears that flag and calls CheckRound, which
 * either has NextRound set it again after a delay or calls WinGame. currentRound is both the count
 * of rounds played and the index of the current round's indicator.
 */
#include "game/minigames/ping_pong_target_game.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "game/minigames/primary_pointer.h"

namespace game {

float PingPongTargetGame::Weight(double time, float moveSpeed) {
  const float x = static_cast<float>(time * moveSpeed / 100.0);
  // At moveSpeed 200, times 0.25, 0.5, 0.75 and 1 s give x of 0.5, 1, 1.5 and 2, and so weights
  // 0.5, 1, 0.5 and 0.
  return 1 - std::fabs(engine::Mathf::Repeat(x, 2) - 1);
}

void PingPongTargetGame::StartGame() {
  if (currentRound >= roundsToWin) return;
  isMoving = true;
  // The mover survives the pauses between rounds, so a repeated start only sets the flag and never
  // adds a second loop.
  if (!mover_->IsRunning()) mover_ = StartCoroutine(MoveTarget());
}

engine::Routine PingPongTargetGame::MoveTarget() {
  while (true) {
    if (isMoving && target) {
      const float p = Weight(engine::Time::time(), moveSpeed);
      target->SetAnchoredPosition(engine::Vector2::LerpUnclamped(leftPos, rightPos, p));
    }
    co_await engine::NextFrame();
  }
}

void PingPongTargetGame::Update() {
  if (!PrimaryPointer::PressedThisFrame() || !isMoving) return;
  isMoving = false;
  CheckRound();
}

void PingPongTargetGame::CheckRound() {
  bool hit = false;
  if (target && winCheckPoint) {
    const engine::Vector3 a = target->position();
    const engine::Vector3 b = winCheckPoint->position();
    // A distance that cannot be computed (not a number) is a miss.
    hit = std::hypot(a.x - b.x, a.y - b.y) <= winRadius;
  }
  engine::Debug::Log(hit ? "Round WON!" : "Round LOST!");
  if (currentRound >= 0 && currentRound < static_cast<int>(roundIndicators.size())) {
    if (engine::Image* indicator = roundIndicators[currentRound].get()) {
      indicator->gameObject().SetActive(true);
      indicator->color = hit ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
    }
  }
  // Raised after the indicator is coloured, as that needs the old index; with three rounds, the
  // third stop turns 2 into 3 and ends the game.
  currentRound += 1;
  if (currentRound < roundsToWin)
    StartCoroutine(NextRound());
  else
    WinGame();
}

engine::Routine PingPongTargetGame::NextRound() {
  co_await engine::WaitForSeconds(nextRoundDelay);
  // A round resumed early from the start control may already have been the
  // last one.
  if (currentRound < roundsToWin) isMoving = true;
}

void PingPongTargetGame::WinGame() {
  engine::Debug::Log("PLAYER WON THE GAME!");
  if (choseGameManager) choseGameManager->ValidateResult();
}

}  // namespace game
