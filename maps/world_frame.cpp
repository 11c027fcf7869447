/*
 * Projects latitude and longitude to Mercator metres and scales them to world units about an
 * origin. The constructor projects the origin once, and GeoToWorld and WorldToGeo then subtract or
 * add it, so both rely on the same scale and the same stored offset.
 */
#include "maps/world_frame.h"

#include <algorithm>
#include <cmath>

#include "maps/geo_math.h"

namespace maps {
namespace {
constexpr double kDeg = GeoMath::kPi / 180.0;
}

WorldFrame::WorldFrame(const LatLon& origin) : origin_(origin) {
  ToMercator(origin_, origin_x_, origin_y_);
}

double WorldFrame::MercatorMetersPerUnit() {
  const double tile_meters = 2.0 * GeoMath::kPi * kMercatorRadius / std::ldexp(1.0, kReferenceZoom);
  return tile_meters / kUnitsPerTile;
}

void WorldFrame::ToMercator(const LatLon& position, double& x, double& y) {
  // The clamp keeps the logarithm finite at the poles. Longitude is not wrapped: 181 lands beyond
  // the east edge, not at -179.
  const double lat = std::clamp(position.latitude, -kMaxLatitude, kMaxLatitude) * kDeg;
  x = kMercatorRadius * position.longitude * kDeg;
  y = kMercatorRadius * std::log(std::tan(GeoMath::kPi / 4 + lat / 2));
}

LatLon WorldFrame::FromMercator(double x, double y) {
  const double lat = 2.0 * std::atan(std::exp(y / kMercatorRadius)) - GeoMath::kPi / 2;
  return {lat / kDeg, x / kMercatorRadius / kDeg};
}

WorldPoint WorldFrame::GeoToWorld(const LatLon& position) const {
  double x = 0, y = 0;
  ToMercator(position, x, y);
  const double per_unit = MercatorMetersPerUnit();
  return {(x - origin_x_) / per_unit, 0.0, (y - origin_y_) / per_unit};
}

LatLon WorldFrame::WorldToGeo(const WorldPoint& point) const {
  const double per_unit = MercatorMetersPerUnit();
  return FromMercator(origin_x_ + point.x * per_unit, origin_y_ + point.z * per_unit);
}

}  // namespace maps
