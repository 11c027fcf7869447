// The bundled list of Moroccan cities (content/gazetteer.json): each with its
// centre, a rough bounding extent, its region and the country. Answers
// "which city is this?" offline: the city whose extent contains the point,
// or else the one whose extent is nearest, if within 30 km.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "maps/geocode_response.h"
#include "maps/lat_lon.h"

namespace maps {

class Gazetteer {
 public:
  static constexpr double kMaxDistanceMeters = 30000.0;

  struct Place {
    std::string id;
    std::string text;
  };
  struct City {
    Place place;
    Place region;
    LatLon center;
    double south = 0, west = 0, north = 0, east = 0;
  };

  // A content error names the file, the entry and the field.
  // "not-found" for a file that cannot be read, "invalid-content" otherwise.
  static engine::Result<Gazetteer> Load(const std::filesystem::path& file);
  static engine::Result<Gazetteer> Parse(std::string_view json, const std::string& file_name);

  const std::vector<City>& Cities() const { return cities_; }
  // Metres from the point to the city's extent (0 inside it).
  static double DistanceToExtent(const City& city, const LatLon& point);
  // The feature for the city at a point, or none beyond 30 km of every city.
  // Between two extents at the same distance (overlaps), the nearer centre wins.
  std::optional<GeocodeFeature> Lookup(const LatLon& point) const;

 private:
  // Parse without the guard against JSON type errors.
  static engine::Result<Gazetteer> ParseDocument(std::string_view json,
                                                 const std::string& file_name);

  Place country_;
  std::vector<City> cities_;
};

}  // namespace maps
