// The game scene's profile editor with the player's identity views: the
// picked picture with its upload button and status, the display-name field
// with its save button, and the views of the player (name, picture, tag,
// e-mail), stretched over `parent` (a page area of a canvas).
#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace scenes {

// "PROFILE EDITOR". Names a scenario uses: "ProfilePicture",
// "UploadImageButton", "UploadStatus", "DisplayNameField",
// "SaveDisplayNameButton", "PlayerName", "PlayerAvatar", "PlayerTag",
// "PlayerEmail".
engine::GameObject& BuildProfileEditor(engine::RectTransform& parent);

}  // namespace scenes
