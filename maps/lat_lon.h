// A position on the Earth: latitude then longitude, in degrees (WGS 84).
// The map toolkit's one coordinate pair; GeoJSON's longitude-first order is
// swapped at the wire and never leaks past it.
#pragma once

namespace maps {

struct LatLon {
  double latitude = 0;
  double longitude = 0;

  // Finite, latitude within [-90, 90], longitude within [-180, 180].
  bool IsValid() const;

  bool operator==(const LatLon&) const = default;
};

}  // namespace maps
