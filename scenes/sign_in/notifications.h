// The game's notifier, built with the sign-in scene: "NotificationManager",
// a screen canvas above every other one that survives scene changes with
// its manager, holding "Notifications" (where pop-ups appear, at the top of
// the screen) and the pop-up template. A pop-up removes itself after
// kPopupSeconds, so pop-ups never pile up.
#pragma once

#include "engine/core/game_object.h"

namespace scenes {

inline constexpr float kPopupSeconds = 4.0f;

engine::GameObject& BuildNotifications();

}  // namespace scenes
