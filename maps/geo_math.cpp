#include "maps/geo_math.h"

#include <algorithm>
#include <cmath>

namespace maps {
namespace {
constexpr double kDeg = GeoMath::kPi / 180.0;
}

double GeoMath::HaversineMeters(const LatLon& from, const LatLon& to) {
  const double lat1 = from.latitude * kDeg, lat2 = to.latitude * kDeg;
  const double dlat = (to.latitude - from.latitude) * kDeg;
  const double dlon = (to.longitude - from.longitude) * kDeg;
  const double s1 = std::sin(dlat / 2), s2 = std::sin(dlon / 2);
  const double a = std::clamp(s1 * s1 + std::cos(lat1) * std::cos(lat2) * s2 * s2, 0.0, 1.0);
  return 2.0 * kEarthRadiusMeters * std::atan2(std::sqrt(a), std::sqrt(1.0 - a));
}

LatLon GeoMath::Interpolate(const LatLon& from, const LatLon& to, double t) {
  const double d = HaversineMeters(from, to) / kEarthRadiusMeters;
  if (d < 1e-12) return from;
  const double lat1 = from.latitude * kDeg, lon1 = from.longitude * kDeg;
  const double lat2 = to.latitude * kDeg, lon2 = to.longitude * kDeg;
  const double a = std::sin((1 - t) * d) / std::sin(d);
  const double b = std::sin(t * d) / std::sin(d);
  const double x = a * std::cos(lat1) * std::cos(lon1) + b * std::cos(lat2) * std::cos(lon2);
  const double y = a * std::cos(lat1) * std::sin(lon1) + b * std::cos(lat2) * std::sin(lon2);
  const double z = a * std::sin(lat1) + b * std::sin(lat2);
  return {std::atan2(z, std::sqrt(x * x + y * y)) / kDeg, std::atan2(y, x) / kDeg};
}

}  // namespace maps
