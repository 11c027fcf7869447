// Where the mini-games are played. "MiniGamesScene" opens over "Game", so
// its world stands apart: on its own layer, far below the map, seen only by
// its own camera, whose picture is shown by a full-screen view on the
// scene's canvas. That canvas sorts above Game's, so the mini-game covers
// the game's pages and takes every touch; a press on the view reaches the
// mini-game's colliders through that camera.
#pragma once

#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas.h"

namespace scenes {

// The mini-games' layer: only their camera draws it.
inline constexpr int kMiniGamesLayer = 8;
inline constexpr const char* kMiniGamesLayerName = "MiniGames";
// The centre of the mini-games' table, far below the map's ground.
inline constexpr engine::Vector3 kMiniGamesOrigin{0, -10000, 0};
// Above Game's canvas (0), below the notification pop-ups (100).
inline constexpr int kMiniGamesSortingOrder = 10;

struct MiniGamesStage {
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::CameraView* view = nullptr;
  engine::Transform* world = nullptr;  // the root of the mini-games' objects, at the origin
};

// "MiniGames Camera" (tagged "MainCamera", looking at the table), the
// canvas "MiniGamesCanvas" with its full-screen view "GameView" of that
// camera, and the world root "MiniGames" at the origin.
MiniGamesStage BuildMiniGamesStage();

}  // namespace scenes
