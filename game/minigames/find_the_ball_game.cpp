/*
 * Runs the cup game as a chain of coroutines. OnEnable starts the settling move, which hides the
 * ball and starts ShuffleCups; that restarts itself with a falling count until it opens picking.
 * Update then turns a tap into a cup for Pick, which ends the game or leads through
 * RevealThenReshuffle back to hiding and shuffling. The canPick flag is the gate between the
 * coroutines and the player's input.
 */
#include "game/minigames/find_the_ball_game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/minigames/primary_pointer.h"

namespace game {

using engine::Ref;
using engine::Transform;
using engine::Vector3;

float FindTheBallGame::Ease(float t) {
  // Progress 0.5 already gives a weight of about 0.71. Past 1 the sine falls again (1.2 gives
  // about 0.95), so the movers set the exact end after their loops.
  return engine::Mathf::Clamp01(std::sin(t * engine::Mathf::PI / 2));
}

void FindTheBallGame::OnEnable() {
  startPositions.clear();
  for (const auto& marker : positions)
    startPositions.push_back(marker ? marker->position() : Vector3());
  targetPositions.assign(cups.size(), Vector3());
  // A recorded parent is kept, so enabling the object again while the ball hangs under a cup does
  // not make that cup its home.
  if (!ballHome_ && ball) ballHome_ = ball->transform().parent();
  StartCoroutine(MoveCupsToStartPositions());
}

engine::Routine FindTheBallGame::MoveCups(std::vector<Vector3> from, std::vector<Vector3> to,
                                          float rate) {
  // The shortest list sets the count, so no index below runs past an end.
  const size_t n = std::min({cups.size(), from.size(), to.size()});
  float t = 0;
  while (t < 1) {
    t += engine::Time::deltaTime() * rate;
    const float e = Ease(t);
    for (size_t i = 0; i < n; ++i)
      if (Transform* cup = cups[i].get()) cup->SetPosition(Vector3::Lerp(from[i], to[i], e));
    co_await engine::NextFrame();
  }
  for (size_t i = 0; i < n; ++i)
    if (Transform* cup = cups[i].get()) cup->SetPosition(to[i]);
}

engine::Routine FindTheBallGame::MoveCupsToStartPositions() {
  co_await engine::WaitForSeconds(5);
  std::vector<Vector3> from, to;
  for (size_t i = 0; i < cups.size(); ++i) {
    const Vector3 at = cups[i] ? cups[i]->position() : Vector3();
    // Only the height changes in this move; a cup without a marker keeps its own.
    const float height = i < positions.size() && positions[i] ? positions[i]->position().y : at.y;
    from.push_back(at);
    to.push_back(Vector3(at.x, height, at.z));
  }
  engine::Routine settle = MoveCups(std::move(from), std::move(to), 1);
  co_await settle;
  co_await engine::WaitForSeconds(waitBeforeBall);
  PlaceBallUnderRandomCup();
  StartCoroutine(ShuffleCups(totalShuffles));
}

void FindTheBallGame::PlaceBallUnderRandomCup() {
  if (cups.empty()) return;
  correctCup = cups[engine::Random::Default().Range(0, static_cast<int>(cups.size()))];
  if (!ball || !correctCup) return;
  Transform& b = ball->transform();
  // As a child of the cup, the ball is carried along by the shuffle moves.
  b.SetParent(correctCup.get(), true);
  b.SetLocalPosition(Vector3(0, 0.5f, 0));
}

engine::Routine FindTheBallGame::ShuffleCups(int shufflesLeft) {
  // With totalShuffles 5 the calls count 5, 4, 3, 2, 1, each making one move, and the call with 0
  // opens picking.
  if (shufflesLeft <= 0) {
    canPick = true;
    engine::Debug::Log("Pick a cup!");
    co_return;
  }
  std::vector<Vector3> from;
  for (const auto& cup : cups) from.push_back(cup ? cup->position() : Vector3());
  // A cup without a place of its own (fewer markers than cups) stays put.
  targetPositions = from;
  std::vector<Vector3> pool = startPositions;
  for (size_t j = 0; j < cups.size() && !pool.empty(); ++j) {
    // Each drawn place leaves the pool, so no two cups draw the same entry. From places A, B, C, a
    // draw of 1 gives the first cup B; a second draw of 1, now from A, C, gives C, and A is left
    // for the last.
    const int k = engine::Random::Default().Range(0, static_cast<int>(pool.size()));
    targetPositions[j] = pool[k];
    pool.erase(pool.begin() + k);
  }
  // MoveCups takes its lists by value, so the running move does not depend on later changes to
  // targetPositions.
  engine::Routine move = MoveCups(std::move(from), targetPositions, moveSpeed);
  co_await move;
  co_await engine::WaitForSeconds(shuffleInterval);
  StartCoroutine(ShuffleCups(shufflesLeft - 1));
}

void FindTheBallGame::Update() {
  if (!canPick) return;
  const auto pointer = PrimaryPointer::PressedThisFrame();
  if (!pointer) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(*pointer),
                                      engine::Physics::kInfinity, engine::Physics::kAllLayers);
  if (!hit || !hit->transform) return;
  // A tap that hits no cup leaves canPick set, and the player can try again.
  if (Transform* cup = CupOf(*hit->transform)) Pick(*cup);
}

Transform* FindTheBallGame::CupOf(Transform& hit) const {
  for (const auto& cup : cups)
    if (cup && hit.IsChildOf(*cup)) return cup.get();
  return nullptr;
}

void FindTheBallGame::Pick(Transform& cup) {
  // Cleared before any reveal starts, so one shuffle run yields one pick at most.
  canPick = false;
  // Detached before the cup rises, or the ball would be lifted with it.
  if (ball) ball->transform().SetParent(ballHome_.get(), true);
  if (&cup == correctCup.get()) {
    engine::Debug::Log("You WIN! 🎉");
    StartCoroutine(LiftCup(cup));
    if (choseGameManager) choseGameManager->ValidateResult();
  } else {
    engine::Debug::Log("Wrong cup! Revealing...");
    StartCoroutine(RevealThenReshuffle(cup));
  }
}

engine::Routine FindTheBallGame::LiftCup(Ref<Transform> cup) {
  if (!cup) co_return;
  // Both ends are fixed before the loop, so the lift's height does not depend on the frame rate.
  const Vector3 start = cup->position();
  const Vector3 end = start + Vector3::up * revealHeight;
  float t = 0;
  while (t < 1) {
    t += engine::Time::deltaTime() / 0.5f;
    // Tested again after every suspension, as the cup may have gone in the meantime.
    if (!cup) co_return;
    cup->SetPosition(Vector3::Lerp(start, end, Ease(t)));
    co_await engine::NextFrame();
  }
  if (cup) cup->SetPosition(end);
}

engine::Routine FindTheBallGame::RevealCup(Ref<Transform> cup) {
  co_await engine::WaitForSeconds(5);
  engine::Routine lift = LiftCup(cup);
  co_await lift;
}

engine::Routine FindTheBallGame::RevealThenReshuffle(Ref<Transform> cup) {
  // With the default waits, 5 s of pause, 0.5 s of lifting and 1.5 s of showing pass before the
  // ball is hidden again.
  engine::Routine reveal = RevealCup(cup);
  co_await reveal;
  co_await engine::WaitForSeconds(waitAfterReveal);
  if (cup) {
    for (size_t i = 0; i < cups.size(); ++i) {
      if (cups[i].get() != cup.get()) continue;
      if (i < positions.size() && positions[i]) {
        Vector3 p = cup->position();
        // Only the height comes from the marker: the shuffles have moved the cup, so its x and z
        // may belong to another marker's place.
        p.y = positions[i]->position().y;
        cup->SetPosition(p);
      }
      break;
    }
  }
  PlaceBallUnderRandomCup();
  StartCoroutine(ShuffleCups(totalShuffles));
}

}  // namespace game
