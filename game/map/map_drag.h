// Pans the map with one finger: each movement of the finger moves the map's
// centre the other way, so the map follows the finger, shows the map at
// zoom 16 and raises OnDrag once the new centre is set (what is drawn over
// the map, such as routes, redraws then). Also centres the map on a given
// place for the trail page.
//
// The pan rate is `dragSpeed` degrees per screen pixel, times 2^(zoom - 16)
// with `scaleWithZoom`. Only a gesture of exactly one finger pans; a touch
// that begins over an interface element (a page, the page bar) starts no
// pan, so a finger on the interface never moves the map under it.
// MapDrag moves the map, never a camera.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "maps/lat_lon.h"
#include "maps/map_view.h"

namespace game {

class MapDrag : public engine::Component {
 public:
  static constexpr float kPanZoom = 16;

  engine::Ref<maps::MapView> map;
  float dragSpeed = 0.00005f;  // degrees per screen pixel at zoom 16
  bool scaleWithZoom = true;
  engine::Event<> OnDrag;
  // A copy starts with no gesture under way (and, as every event copy, no
  // run-time listeners).
  engine::NotCopied<engine::Vector2> lastTouchPos;
  engine::NotCopied<bool> dragging;
  bool locationCentered = false;  // kept for the scene; nothing reads it

  // Sets the map's centre and updates the map at its present zoom.
  void CenterOnLocation(const maps::LatLon& latLong);

  void Update() override;
  void HandleTouchDrag();
  // One pan step by `delta` screen pixels.
  void PanMap(engine::Vector2 delta);
};

}  // namespace game
