/*
 * The camera is looked up once; LateUpdate then turns the object after that frame's Update calls.
 */
#include "game/map/look_at_camera.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace game {

void LookAtCamera::Start() {
  mainCamera = engine::Camera::main();
  if (!mainCamera) engine::Debug::LogError("LookAtCamera: No camera tagged as MainCamera found.");
}

void LookAtCamera::LateUpdate() {
  if (!mainCamera) return;
  engine::Transform& self = transform();
  // Object minus camera: a camera at z 0 and an object at z 5 give a forward of +z.
  self.SetRotation(engine::Quaternion::LookRotation(
      self.position() - mainCamera->transform().position(), engine::Vector3::up));
}

}  // namespace game
