/*
 * Works on a sphere: the distance comes from the haversine formula, and interpolation divides it
 * by the radius to get the angle between the points, then blends their unit vectors by that angle.
 */
#include "device/geo_distance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace device {
namespace {
constexpr double kRad = std::numbers::pi / 180.0;
}

double GeoDistance::Meters(double lat1, double lon1, double lat2, double lon2) {
  double p1 = lat1 * kRad, p2 = lat2 * kRad;
  // Longitudes need no wrapping: from 179 to -179 the difference is -358 degrees, and the squared
  // sine of half of it equals that of 1 degree.
  double dp = (lat2 - lat1) * kRad, dl = (lon2 - lon1) * kRad;
  double a = std::sin(dp / 2) * std::sin(dp / 2) +
             std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  a = std::clamp(a, 0.0, 1.0);
  return 2 * kEarthRadiusMeters * std::asin(std::sqrt(a));
}

void GeoDistance::Interpolate(double lat1, double lon1, double lat2, double lon2, double t,
                              double& lat, double& lon) {
  t = std::clamp(t, 0.0, 1.0);
  double delta = Meters(lat1, lon1, lat2, lon2) / kEarthRadiusMeters;
  // Equal points would divide by sin(0); below 1e-12 radians, about 6 micrometres, the degrees are
  // blended directly.
  if (delta < 1e-12) {
    lat = lat1 + (lat2 - lat1) * t;
    lon = lon1 + (lon2 - lon1) * t;
    return;
  }
  double p1 = lat1 * kRad, l1 = lon1 * kRad, p2 = lat2 * kRad, l2 = lon2 * kRad;
  double a = std::sin((1 - t) * delta) / std::sin(delta);
  double b = std::sin(t * delta) / std::sin(delta);
  double x = a * std::cos(p1) * std::cos(l1) + b * std::cos(p2) * std::cos(l2);
  double y = a * std::cos(p1) * std::sin(l1) + b * std::cos(p2) * std::sin(l2);
  double z = a * std::sin(p1) + b * std::sin(p2);
  lat = std::atan2(z, std::sqrt(x * x + y * y)) / kRad;
  lon = std::atan2(y, x) / kRad;
}

}  // namespace device
