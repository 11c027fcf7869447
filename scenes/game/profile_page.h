// The game scene's profile page: the player's statistics, read from the
// progress document by the game's UserProfileManager, a wallet area with
// the points again, and the logout button.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace scenes {

// "PROFILE PAGE", stretched over `parent` (a page area of a canvas), with
// a canvas group for the page navigator. Children: "Title", the labels
// "Level_XP", "TotalPoints", "DistanceTraveled", "TrajetCompleted",
// "ItemsCollected" and "Achievements" (each with a caption beside it),
// "Wallet" (with "WalletPoints"), "LogoutButton", and the object
// "UserProfileManager" that carries the screen's component.
engine::GameObject& BuildProfilePage(engine::Transform& parent);

}  // namespace scenes
