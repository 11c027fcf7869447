// A source of the player's position for the map's components, and what it
// knows: the position, and whether it can be trusted (the device's service
// runs for the provider, and a fix has arrived since the provider started).
// Components that follow the player hold a Ref to a provider and ask
// CurrentLocation when they need it; the answer is read at that moment.
#pragma once

#include "engine/core/component.h"
#include "maps/lat_lon.h"

namespace maps {

struct Location {
  LatLon LatitudeLongitude;
  bool IsLocationServiceEnabled = false;
  bool IsLocationUpdated = false;
  float Accuracy = 0;    // metres, as the fix reports it; 0 without a fix
  double Timestamp = 0;  // seconds since the Unix epoch; 0 without a fix
};

class LocationProvider : public engine::Component {
 public:
  LocationProvider() = default;
  LocationProvider(const LocationProvider&) = default;
  ~LocationProvider() override = default;

  virtual Location CurrentLocation() const = 0;
};

}  // namespace maps
