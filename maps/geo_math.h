// Distances and paths on a spherical Earth (mean radius 6371008.8 m), the
// same sphere as the device's location replay: good to a fraction of a
// percent over the walking distances of the game.
#pragma once

#include "maps/lat_lon.h"

namespace maps {

class GeoMath {
 public:
  static constexpr double kEarthRadiusMeters = 6371008.8;
  static constexpr double kPi = 3.14159265358979323846;

  // Great-circle distance by the haversine formula.
  static double HaversineMeters(const LatLon& from, const LatLon& to);
  // The point a fraction t (0 to 1, clamped) of the way along the great circle.
  static LatLon Interpolate(const LatLon& from, const LatLon& to, double t);
};

}  // namespace maps
