/*
 * Turns the object along the camera's viewing direction; the camera's position plays no part.
 */
#include "game/map/world_space_billboard.h"

namespace game {

void WorldSpaceBillboard::LateUpdate() {
  if (!targetCamera) return;
  engine::Transform& self = transform();
  self.LookAt(self.position() + targetCamera->forward(), engine::Vector3::up);
}

}  // namespace game
