// The map of the game screen: what the player looks at under the pages.
//
// "Map" carries the map view (Marrakech's Jemaa el-Fnaa at zoom 16 until the
// game centres it elsewhere) and MapDrag, which pans it with one finger.
// The map's world frame keeps its origin: panning moves the map's own
// transform, so everything under it stays on its place on the ground,
// among them the player's marker "Map/Player" (tag "Player", a trigger
// sphere, an animator with the float "Speed", GPSCharacterController) with
// its navigation arrow "Map/Player/ArrowPivot/NavigationArrow" and the
// label "Map/Player/PlayerLabel" that faces the camera.
//
// The map camera "Main Camera" looks down at "Map Focus", a fixed point
// where the map's centre is shown; it does not follow the marker, so a pan
// shows the map moving under the camera. "LocationProviderFactory" hands
// the map's components their location provider.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/map/map_drag.h"
#include "maps/lat_lon.h"
#include "maps/map_view.h"

namespace scenes {

struct GameMap {
  static constexpr maps::LatLon kStartCentre{31.625825, -7.989161};  // Jemaa el-Fnaa
  // The camera's view of the focus: its distance and its angle below the
  // horizon, in world units and degrees.
  static constexpr float kCameraDistance = 140;
  static constexpr float kCameraPitch = 55;
  // Degrees of pan per screen pixel at zoom 16: the ground near the marker
  // stays under the finger at this camera's view (about 0.084 world units,
  // 4.6e-6 degrees, a pixel), where MapDrag's own default pans ten times
  // as far.
  static constexpr float kDragSpeed = 0.0000047f;

  engine::Camera* camera = nullptr;
  engine::Transform* focus = nullptr;
  maps::MapView* map = nullptr;
  game::MapDrag* drag = nullptr;
  engine::GameObject* marker = nullptr;

  // Builds the map camera, the focus, the map with the marker, and the
  // location provider factory, at the root of the scene being built.
  static GameMap Build();
};

}  // namespace scenes
