#include "maps/map_services.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "maps/gazetteer_geocoder.h"
#include "maps/http_geocoder.h"
#include "maps/osrm_directions.h"
#include "maps/service_address.h"
#include "maps/straight_line_directions.h"

namespace maps {
namespace {

struct State {
  std::mutex mutex;
  MapServiceSettings settings;
  std::shared_ptr<Geocoder> geocoder;
  std::shared_ptr<Directions> directions;
};

State& Shared() {
  static State state;
  return state;
}

const bool g_registered = [] {
  engine::ProcessState::Register("maps::MapServices", [] { MapServices::Configure({}); });
  return true;
}();

bool UseHttp(const std::string& address, const char* what) {
  if (address.empty()) return false;
  if (ServiceAddress::IsHttp(address)) return true;
  engine::Debug::LogError(std::string("Map services: the ") + what +
                          " address is not an http(s) address; using the offline service");
  return false;
}

}  // namespace

void MapServices::Configure(const MapServiceSettings& settings) {
  std::shared_ptr<Geocoder> old_geocoder;
  std::shared_ptr<Directions> old_directions;
  {
    std::lock_guard lock(Shared().mutex);
    Shared().settings = settings;
    old_geocoder.swap(Shared().geocoder);
    old_directions.swap(Shared().directions);
  }
  // Released outside the lock: an HTTP service joins its worker.
}

engine::StartupLayer MapServices::Layer(MapServiceSettings settings) {
  engine::StartupLayer layer;
  layer.name = "the map services";
  layer.open = [settings = std::move(settings)] {
    Configure(settings);
    return engine::Ok();
  };
  layer.close = [] { Configure({}); };
  return layer;
}

void MapServices::Use(std::shared_ptr<Geocoder> geocoder) {
  std::lock_guard lock(Shared().mutex);
  Shared().geocoder.swap(geocoder);
}

void MapServices::Use(std::shared_ptr<Directions> directions) {
  std::lock_guard lock(Shared().mutex);
  Shared().directions.swap(directions);
}

std::shared_ptr<Geocoder> MapServices::GetGeocoder() {
  std::lock_guard lock(Shared().mutex);
  auto& s = Shared();
  if (!s.geocoder) {
    if (UseHttp(s.settings.geocoding_address, "geocoding"))
      s.geocoder = std::make_shared<HttpGeocoder>(s.settings.geocoding_address,
                                                  s.settings.access_token, s.settings.http);
    else
      s.geocoder = std::make_shared<GazetteerGeocoder>(s.settings.gazetteer_file);
  }
  return s.geocoder;
}

std::shared_ptr<Directions> MapServices::GetDirections() {
  std::lock_guard lock(Shared().mutex);
  auto& s = Shared();
  if (!s.directions) {
    if (UseHttp(s.settings.directions_address, "directions"))
      s.directions = std::make_shared<OsrmDirections>(s.settings.directions_address,
                                                      s.settings.access_token, s.settings.http);
    else
      s.directions = std::make_shared<StraightLineDirections>();
  }
  return s.directions;
}

}  // namespace maps
