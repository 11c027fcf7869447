// The offline directions service: one route of straight (great-circle)
// segments between the waypoints, with a point every 20 m along each
// segment and every waypoint on the line. Very long routes are sampled more
// sparsely so that an answer never exceeds Directions::kMaxPoints.
#pragma once

#include "maps/directions.h"

namespace maps {

class StraightLineDirections : public Directions {
 public:
  static constexpr double kSpacingMeters = 20.0;
  static constexpr double kWalkingMetersPerSecond = 5000.0 / 3600.0;

  engine::Task<DirectionsResponse> Query(const DirectionsRequest& request) override;

  // The route itself, computed at once (Query posts it).
  static Route Draw(const std::vector<LatLon>& waypoints);
};

}  // namespace maps
