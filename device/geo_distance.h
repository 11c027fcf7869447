// Distances on the globe between two latitude/longitude pairs, for the
// device's location replay (walking speed, update distance).
#pragma once

namespace device {

class GeoDistance {
 public:
  // The mean Earth radius (IUGG R1). A sphere of this radius keeps the
  // average error against the real ellipsoid smallest over all latitudes,
  // which matters more here than agreeing with any one game formula.
  static constexpr double kEarthRadiusMeters = 6371008.8;

  // Haversine great-circle distance in metres; degrees in.
  static double Meters(double lat1, double lon1, double lat2, double lon2);

  // The point a fraction t (0..1) of the way along the great circle from the
  // first point to the second; degrees in and out.
  static void Interpolate(double lat1, double lon1, double lat2, double lon2, double t, double& lat,
                          double& lon);
};

}  // namespace device
