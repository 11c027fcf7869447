// The one reader and writer of "lat, lon" texts: two numbers in the
// invariant culture, latitude first, separated by a comma. Written as
// "{0}, {1}" with shortest round-trip digits, so a text read back gives the
// same doubles. Reading reports failure and never throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "maps/lat_lon.h"

namespace maps {

class CoordinateText {
 public:
  // Exactly one comma; each part a whole invariant number (blanks around it
  // allowed). Range is not checked: that is the caller's business.
  static std::optional<LatLon> TryParse(std::string_view text);
  static std::string Format(const LatLon& position);
  static std::string Format(double latitude, double longitude);
};

}  // namespace maps
