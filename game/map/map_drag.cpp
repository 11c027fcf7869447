/*
 * Turns single-finger touch movement into shifts of the map's centre. Update reads the touch each
 * frame, HandleTouchDrag follows the gesture through its phases, and PanMap applies one step. The
 * last touch position and the dragging flag carry the gesture from frame to frame.
 */
#include "game/map/map_drag.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace game {

namespace {

bool OverInterface(const engine::Touch& touch) {
  const engine::EventSystem* events = engine::EventSystem::current();
  return events && events->IsPointerOverGameObject(touch.fingerId);
}

}  // namespace

void MapDrag::CenterOnLocation(const maps::LatLon& latLong) {
  if (!map) return;
  map->SetCenterLatitudeLongitude(latLong);
  map->UpdateMap();
}

void MapDrag::Update() {
  HandleTouchDrag();
}

void MapDrag::HandleTouchDrag() {
  if (engine::Input::touchCount() != 1) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      lastTouchPos = touch.position;
      // Decided once, where the finger lands: a drag that began on the map goes on when the finger
      // later crosses an interface element.
      dragging = !OverInterface(touch);
      break;
    case engine::TouchPhase::Moved:
      if (dragging) {
        const engine::Vector2 delta = touch.position - *lastTouchPos;
        lastTouchPos = touch.position;
        PanMap(delta);
      }
      break;
    case engine::TouchPhase::Ended:
      dragging = false;
      break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      break;
  }
}

void MapDrag::PanMap(engine::Vector2 delta) {
  if (!map) return;
  float rate = dragSpeed;
  if (scaleWithZoom) rate *= std::pow(2.0f, map->Zoom() - kPanZoom);
  const maps::LatLon centre = map->CenterLatitudeLongitude();
  const float north = delta.y * rate;
  const float east = delta.x * rate;
  // With a rate of 0.00005, a finger moving up 100 pixels lowers the centre's latitude by 0.005
  // degrees.
  const maps::LatLon next{centre.latitude - north, centre.longitude - east};
  map->SetCenterLatitudeLongitude(next);
  map->UpdateMap(map->CenterLatitudeLongitude(), kPanZoom);
  // Raised last, so listeners already see the new centre and zoom.
  OnDrag.Invoke();
}

}  // namespace game
