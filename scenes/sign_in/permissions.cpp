/*
 * Creates a root object whose component does the work; nothing needs to be wired to it here.
 */
#include "scenes/sign_in/permissions.h"

#include "game/shell/permission_manager.h"

namespace scenes {

engine::GameObject& BuildPermissionRequests() {
  engine::GameObject& object = engine::GameObject::Create("PermissionManager");
  object.AddComponent<game::PermissionManager>();
  return object;
}

}  // namespace scenes
