/*
 * Checks requests and answers, stopping at the first problem and naming it in the returned status.
 * Both checks go in index order and test a list's size before its positions, so an oversized list
 * is refused without walking it. Neither changes what it is given.
 */
#include "maps/directions.h"

#include <cmath>
#include <string>

#include "maps/coordinate_text.h"

namespace maps {

engine::Status Directions::CheckRequest(const DirectionsRequest& request) {
  if (request.waypoints.size() < 2)
    return engine::Error(
        engine::ErrorKind::kInvalidArgument,
        "directions need at least two waypoints, got " + std::to_string(request.waypoints.size()));
  if (request.waypoints.size() > kMaxPoints)
    return engine::Error(engine::ErrorKind::kInvalidArgument,
                         "directions take at most 10000 waypoints");
  // The index in the message counts from 0.
  for (size_t i = 0; i < request.waypoints.size(); ++i)
    if (!request.waypoints[i].IsValid())
      return engine::Error(engine::ErrorKind::kInvalidArgument,
                           "waypoint " + std::to_string(i) +
                               " is invalid: " + CoordinateText::Format(request.waypoints[i]));
  return engine::Ok();
}

engine::Status Directions::CheckResponse(const DirectionsResponse& response) {
  size_t total = 0;
  // An empty route list skips the loop and passes, since having no route is a valid answer.
  for (size_t r = 0; r < response.routes.size(); ++r) {
    const Route& route = response.routes[r];
    const std::string where = "route " + std::to_string(r) + ": ";
    // The limit applies to the sum over the routes: with two of 6000 points, route 0 passes and
    // route 1 brings the total to 12000 and fails.
    total += route.geometry.size();
    if (total > kMaxPoints)
      return engine::Error(engine::ErrorKind::kInvalidResponse,
                           where + "more than 10000 points in the answer");
    if (route.geometry.size() < 2)
      return engine::Error(engine::ErrorKind::kInvalidResponse, where + "fewer than two points");
    for (size_t i = 0; i < route.geometry.size(); ++i)
      if (!route.geometry[i].IsValid())
        return engine::Error(engine::ErrorKind::kInvalidResponse,
                             where + "point " + std::to_string(i) + " is not a valid position");
    if (!std::isfinite(route.distance_meters) || !std::isfinite(route.duration_seconds))
      return engine::Error(engine::ErrorKind::kInvalidResponse,
                           where + "distance or duration is not finite");
  }
  return engine::Ok();
}

}  // namespace maps
