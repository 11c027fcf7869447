// The answer to a reverse-geocoding request: the places that contain or are
// near a position, most specific first. Each feature carries a context of
// the places around it (city, region, country), each an "id" and a "text";
// a city's id starts with "place.". This is also the JSON shape the HTTP
// service answers with (a GeoJSON feature collection, centres [lon, lat]).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "maps/lat_lon.h"

namespace maps {

struct GeocodeFeature {
  std::string id;
  std::string text;
  std::string place_name;
  LatLon center;
  std::vector<std::map<std::string, std::string>> context;
};

struct GeocodeResponse {
  static constexpr size_t kMaxFeatures = 100;

  std::vector<GeocodeFeature> features;

  // Reads a service's answer. A feature that is itself a place but names
  // no place in its context gets itself as the first context entry, so the
  // city is always found in the context. Context values that are not texts
  // are left out. Fails ("invalid-response") on malformed JSON, a centre
  // that is not a valid [lon, lat], or more than kMaxFeatures features.
  static engine::Result<GeocodeResponse> FromJson(std::string_view json);
  std::string ToJson() const;
};

}  // namespace maps
