// The map toolkit's services for the whole program: the geocoder and the
// directions service the game's components take. Offline by default (the
// bundled gazetteer, straight-line routes); an HTTP service is used instead
// for each one whose address is configured. The address and access token
// come from the device's settings, never from code; the token is never
// logged. Reset to the offline defaults between tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/startup_layer.h"
#include "maps/directions.h"
#include "maps/geocoder.h"
#include "maps/http_fetcher.h"

namespace maps {

struct MapServiceSettings {
  std::filesystem::path gazetteer_file = "content/gazetteer.json";
  std::string geocoding_address;   // empty: the gazetteer
  std::string directions_address;  // empty: straight lines
  std::string access_token;        // sent to the configured services only
  HttpOptions http;
};

class MapServices {
 public:
  // Replaces both services; they are made on first use. An address that is
  // not http(s) is refused with a logged error and the offline service used.
  static void Configure(const MapServiceSettings& settings);
  // The services configured from settings as a start-up layer; closing it
  // puts the offline defaults back.
  static engine::StartupLayer Layer(MapServiceSettings settings);
  static std::shared_ptr<Geocoder> GetGeocoder();
  static std::shared_ptr<Directions> GetDirections();
  // Puts a given service in place until the next Configure or reset (game
  // tests use it for answers no configuration gives, such as a feature
  // without a city).
  static void Use(std::shared_ptr<Geocoder> geocoder);
  static void Use(std::shared_ptr<Directions> directions);
};

}  // namespace maps
