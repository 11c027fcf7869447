#include "maps/lat_lon.h"

#include <cmath>

namespace maps {

bool LatLon::IsValid() const {
  return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90.0 &&
         latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
}

}  // namespace maps
