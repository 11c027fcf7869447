/*
 * Update first settles whether the picture shows, then takes the flat world direction to the
 * target, converts it to a yaw in the parent's space and eases the local rotation towards it.
 */
#include "game/map/arrow_look_at_target.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/sprite_renderer.h"

namespace game {

namespace {

// Compared with a squared length, so a target within 0.00001 units of the world origin also counts
// as none.
constexpr float kNoTargetSquared = 1e-10f;
constexpr float kTooCloseSquared = 0.0001f;

}  // namespace

void ArrowLookAtTarget::Update() {
  engine::Transform& pivot = transform();
  engine::SpriteRenderer* picture = nullptr;
  if (pivot.childCount() > 0) picture = pivot.GetChild(0)->GetComponent<engine::SpriteRenderer>();

  if (_position.sqrMagnitude() < kNoTargetSquared) {
    if (picture) picture->SetEnabled(false);
    return;
  }
  if (picture) picture->SetEnabled(true);

  const engine::Vector3 here = pivot.position();
  const engine::Vector3 d(_position.x - here.x, 0, _position.z - here.z);
  // So short a direction gives LookRotation no dependable heading, so the turn is left alone.
  if (d.x * d.x + d.z * d.z < kTooCloseSquared) return;

  const engine::Quaternion heading = engine::Quaternion::LookRotation(d, engine::Vector3::up);
  const engine::Quaternion parent =
      pivot.parent() ? pivot.parent()->rotation() : engine::Quaternion::identity;
  // Under a parent turned 90 degrees about the vertical, a world heading of 120 becomes a local
  // yaw of 30.
  const float yaw = (engine::Quaternion::Inverse(parent) * heading).eulerAngles().y;
  const engine::Vector3 local = pivot.localEulerAngles();
  // Only the yaw is replaced; the pivot's own x and z tilt carry over.
  const engine::Quaternion target = engine::Quaternion::Euler(local.x, yaw, local.z);
  // At rotateSpeed 10, a 0.02 s frame closes 0.2 of the turn; a 0.15 s frame gives 1.5, clamped to
  // 1.
  pivot.SetLocalRotation(
      engine::Quaternion::Lerp(pivot.localRotation(), target,
                               engine::Mathf::Clamp01(engine::Time::deltaTime() * rotateSpeed)));
}

}  // namespace game
