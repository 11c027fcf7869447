// The reverse-geocoding service the game asks which places contain a
// position. Answers always arrive on the main thread (in the frame's queue),
// never on a worker and never inside the call: a response, possibly with no
// features, or a faulted task with an Error when no answer could be had.
#pragma once

#include "engine/core/task.h"
#include "maps/geocode_response.h"
#include "maps/lat_lon.h"

namespace maps {

struct ReverseGeocodeRequest {
  LatLon location;
};

class Geocoder {
 public:
  virtual ~Geocoder() = default;
  // A request with an invalid position faults with "invalid-argument".
  virtual engine::Task<GeocodeResponse> ReverseGeocode(const ReverseGeocodeRequest& request) = 0;
};

}  // namespace maps
