// The map on screen: a centre, a zoom, and a flat world in which map points
// are placed as children of the map's own transform (its root).
//
// The world frame is Web Mercator with its origin at the centre the map
// started with and 100 world units per zoom-16 tile, whatever zoom is shown,
// so a point placed once keeps its place. Panning (UpdateMap with a new
// centre) moves the root so that the new centre sits where the map object was
// placed; everything under the root moves with it. The conversions go through
// the root's whole transform, so they stay right after panning and under a
// moved, turned or scaled map object. The ground is flat: y = 0 in the root's
// space. The map draws it as street-grid tiles (StreetGrid) on a "Map Ground"
// object, the root's first child, laid again around the centre at each
// update.
//
// The initialised event is raised once, in Start. OnInitialized adds a
// listener that runs then, or at once when the map has already started.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "maps/lat_lon.h"
#include "maps/world_frame.h"

namespace maps {

class MapView : public engine::Component {
 public:
  static constexpr float kMinZoom = 0;
  static constexpr float kMaxZoom = 22;

  // Editor-set.
  bool drawGround = true;
  int groundTiles = 9;  // tiles across the ground, an odd count

  LatLon CenterLatitudeLongitude() const { return centre_; }
  float Zoom() const { return zoom_; }
  // Take effect at the next UpdateMap (or at Start). A centre that is no
  // valid position is refused with a warning.
  void SetCenterLatitudeLongitude(const LatLon& centre);
  void SetZoom(float zoom);

  // Applies the present centre and zoom: moves the root and redraws.
  void UpdateMap();
  void UpdateMap(const LatLon& centre, float zoom);

  // The world position of a place on the ground. The ground is flat, so
  // queryHeight changes nothing; it is taken for callers that ask for
  // terrain.
  engine::Vector3 GeoToWorldPosition(const LatLon& position, bool queryHeight = true) const;
  LatLon WorldToGeoPosition(const engine::Vector3& world) const;

  // The transform that parents map points: the map's own.
  engine::Transform& Root() const { return transform(); }
  // The frame's origin: the centre the map started with.
  LatLon Origin() const;

  // The ground's object while the map draws it; nullptr otherwise.
  engine::GameObject* Ground() const;

  bool IsInitialized() const { return initialized_; }
  // Raised once, when the map has started. Builders wire persistent
  // listeners here; code uses OnInitialized.
  engine::Event<> initialized;
  // Runs listener when the map has started (at once if it has). Returns the
  // listener's id on the event, or 0 when it ran at once.
  engine::Event<>::ListenerId OnInitialized(std::function<void()> listener);

  void Start() override;

 private:
  // Fixes the frame at the present centre the first time it is needed.
  const WorldFrame& Frame() const;
  engine::Vector3 FrameOffsetOf(const LatLon& position) const;
  void LayGround();

  LatLon centre_;
  float zoom_ = 16;
  // A copy starts anew: its own frame, not yet initialised, not panned.
  engine::NotCopied<bool> initialized_;
  mutable engine::NotCopied<std::optional<WorldFrame>> frame_;
  // The root's local displacement made by panning, so a move the scene gives
  // the map object itself is kept.
  engine::NotCopied<engine::Vector3> pan_offset_;
  engine::Ref<engine::GameObject> ground_;
};

}  // namespace maps
