/*
 * Composes the sign-in scene from its parts. The canvas made here holds just a backdrop and a
 * title, while the pages and notifications bring canvases of their own.
 */
#include "scenes/kit/scene_kit.h"
#include "scenes/scene_list.h"
#include "scenes/sign_in/notifications.h"
#include "scenes/sign_in/permissions.h"
#include "scenes/sign_in/persistent_services.h"
#include "scenes/sign_in/sign_in_pages.h"

namespace scenes {

void BuildSignInScene() {
  SceneKit::MainCamera();
  engine::Canvas& canvas = SceneKit::ScreenCanvas();
  SceneKit::Page("Background", canvas.transform(), engine::Color(0.98f, 0.95f, 0.88f, 1));
  SceneKit::Label("Title", canvas.transform(), "Sign in", {0, 760}, {1000, 160}, 72);
  // Created before the pages, whose sign-in components rely on these services.
  BuildPersistentServices();
  BuildPermissionRequests();
  BuildNotifications();
  BuildSignInPages();
}

}  // namespace scenes
