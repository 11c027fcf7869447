#include "maps/straight_line_directions.h"

#include <cmath>

#include "engine/core/main_thread.h"
#include "maps/geo_math.h"

namespace maps {

Route StraightLineDirections::Draw(const std::vector<LatLon>& waypoints) {
  std::vector<double> lengths;
  double total = 0;
  for (size_t i = 1; i < waypoints.size(); ++i) {
    lengths.push_back(GeoMath::HaversineMeters(waypoints[i - 1], waypoints[i]));
    total += lengths.back();
  }
  // Widen the spacing until the line fits the cap; it always does once only
  // the waypoints are left, and requests hold at most kMaxPoints of them.
  for (double spacing = kSpacingMeters;; spacing *= 1.25) {
    Route route;
    route.distance_meters = total;
    route.duration_seconds = total / kWalkingMetersPerSecond;
    if (!waypoints.empty()) route.geometry.push_back(waypoints.front());
    for (size_t i = 1; i < waypoints.size() && route.geometry.size() <= kMaxPoints; ++i) {
      const double length = lengths[i - 1];
      for (double at = spacing; at < length - 1e-6 && route.geometry.size() <= kMaxPoints;
           at += spacing)
        route.geometry.push_back(GeoMath::Interpolate(waypoints[i - 1], waypoints[i], at / length));
      route.geometry.push_back(waypoints[i]);
    }
    if (route.geometry.size() <= kMaxPoints) return route;
  }
}

engine::Task<DirectionsResponse> StraightLineDirections::Query(const DirectionsRequest& request) {
  engine::TaskCompletionSource<DirectionsResponse> source;
  if (engine::Status checked = CheckRequest(request); !checked.ok()) {
    engine::MainThread::Post([source, error = checked.error()] { source.SetError(error); });
    return source.GetTask();
  }
  DirectionsResponse response;
  response.routes.push_back(Draw(request.waypoints));
  engine::MainThread::Post(
      [source, response = std::move(response)] { source.SetResult(response); });
  return source.GetTask();
}

}  // namespace maps
