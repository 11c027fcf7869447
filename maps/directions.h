// The walking-directions service: routes through ordered waypoints. Answers
// always arrive on the main thread, never inside the call: a response, whose
// route list may be empty when no route exists, or a faulted task with an
// Error when no answer could be had. Every answer is checked before it is
// delivered: at most kMaxPoints points in all, every one finite and in range.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/task.h"
#include "maps/lat_lon.h"

namespace maps {

enum class RoutingProfile { Walking };

struct DirectionsRequest {
  std::vector<LatLon> waypoints;  // in order, at least two
  RoutingProfile profile = RoutingProfile::Walking;
  bool steps = true;  // turn-by-turn steps asked of services that have them
};

struct Route {
  std::vector<LatLon> geometry;  // from the first waypoint to the last
  double distance_meters = 0;
  double duration_seconds = 0;
};

struct DirectionsResponse {
  std::vector<Route> routes;
};

class Directions {
 public:
  static constexpr size_t kMaxPoints = 10000;

  virtual ~Directions() = default;
  // A request with fewer than two waypoints or an invalid one faults with
  // "invalid-argument".
  virtual engine::Task<DirectionsResponse> Query(const DirectionsRequest& request) = 0;

  // "invalid-argument" for fewer than two waypoints, more than kMaxPoints,
  // or one that is not a valid position.
  static engine::Status CheckRequest(const DirectionsRequest& request);
  // "invalid-response" for too many points, fewer than two in a route, or a
  // point that is not finite or out of range.
  static engine::Status CheckResponse(const DirectionsResponse& response);
};

}  // namespace maps
