// The map's world frame: Web Mercator (EPSG:3857) with its origin at a fixed
// centre and 100 world units per zoom-16 tile, whatever zoom is shown, so
// objects placed once keep their places while the map zooms and pans.
// x points east, z north, y up (0 on the flat ground). Conversions are pure
// and round-trip to well under a millimetre on the ground.
#pragma once

#include "maps/lat_lon.h"

namespace maps {

struct WorldPoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

class WorldFrame {
 public:
  static constexpr double kMercatorRadius = 6378137.0;
  static constexpr int kReferenceZoom = 16;
  static constexpr double kUnitsPerTile = 100.0;
  // Latitudes beyond this have no Mercator square; they are clamped.
  static constexpr double kMaxLatitude = 85.05112877980659;

  explicit WorldFrame(const LatLon& origin);

  const LatLon& Origin() const { return origin_; }
  WorldPoint GeoToWorld(const LatLon& position) const;
  LatLon WorldToGeo(const WorldPoint& point) const;

  // Mercator metres per world unit (611.4962... / 100).
  static double MercatorMetersPerUnit();
  // Mercator metres of a position, x east and y north of (0, 0).
  static void ToMercator(const LatLon& position, double& x, double& y);
  static LatLon FromMercator(double x, double y);

 private:
  LatLon origin_;
  double origin_x_ = 0;
  double origin_y_ = 0;
};

}  // namespace maps
