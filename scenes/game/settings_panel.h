// The game scene's settings page: a master volume slider, the music and
// sound-effects switches, driven by the game's SettingsManager over the
// game's mixer; the system-notification and in-game pop-up switches, driven
// by the game's NotificationManager; and a support button. Taps reach it
// through the scene's event system, which the scene provides.
#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace scenes {

// Where the support button leads.
inline constexpr const char* kSupportAddress = "https://trailhunt.example/support";

// "SETTINGS PAGE", stretched over `parent` (a page area of a canvas), or
// over a screen canvas of its own ("SettingsCanvas") when parent is null.
// Children: "Title", "MasterVolumeLabel", "MasterVolumeSlider" (with
// "Fill Area/Fill" and "Handle"), "MusicToggle", "SFXToggle",
// "SystemNotificationToggle" and "NotificationToggle" (each with
// "Background/Checkmark" and "Label") and "SupportButton" (with "Label").
// Beside it, at the scene's root, "NotificationSwitches": the
// NotificationManager copy that hands the two notification switches over.
engine::GameObject& BuildSettingsPanel(engine::RectTransform* parent = nullptr);

}  // namespace scenes
