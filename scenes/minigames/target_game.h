// The target game of the mini-games scene, a page of its canvas: the track
// with the goal marker in its middle, the target sliding along it, a frame
// per round with its indicator, and the start button.
#pragma once

#include "engine/core/game_object.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect_transform.h"
#include "game/minigames/chose_game_script.h"

namespace scenes {

// The ends of the target's track and the goal marker's place, in canvas
// units from the page's centre.
inline constexpr engine::Vector2 kTargetLeft{-400, 150};
inline constexpr engine::Vector2 kTargetRight{400, 150};
inline constexpr engine::Vector2 kTargetGoal{0, 150};

// "PingPongTargetGame", stretched over `canvas` (opaque, so it covers the
// world view) and inactive until the chooser starts it, with its
// PingPongTargetGame. Children: "Title", "Track", "Goal", "Target",
// "Round 1" to "Round 3" (each a frame with its "Indicator", hidden until
// the round is judged) and "StartButton".
engine::GameObject& BuildTargetGame(engine::RectTransform& canvas, game::ChoseGameScript& chooser);

}  // namespace scenes
