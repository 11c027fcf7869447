/*
 * Passes LatLon values to the device's distance routines as separate latitudes and longitudes.
 */
#include "maps/geo_math.h"

#include "device/geo_distance.h"

namespace maps {

// Changing one radius alone stops the build, before map and device distances can disagree.
static_assert(GeoMath::kEarthRadiusMeters == device::GeoDistance::kEarthRadiusMeters,
              "the map and the device measure on the same sphere");

double GeoMath::HaversineMeters(const LatLon& from, const LatLon& to) {
  return device::GeoDistance::Meters(from.latitude, from.longitude, to.latitude, to.longitude);
}

LatLon GeoMath::Interpolate(const LatLon& from, const LatLon& to, double t) {
  LatLon at;
  device::GeoDistance::Interpolate(from.latitude, from.longitude, to.latitude, to.longitude, t,
                                   at.latitude, at.longitude);
  return at;
}

}  // namespace maps
