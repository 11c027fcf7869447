#include "maps/osrm_directions.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "maps/service_address.h"
#include "maps/service_answer.h"

namespace maps {
namespace {

using nlohmann::json;

engine::Result<DirectionsResponse> ParseOrThrow(long status, std::string_view body) {
  constexpr size_t kMaxPoints = Directions::kMaxPoints;
  auto fail = [](std::string_view kind, const std::string& message) {
    return engine::Error(kind, "directions answer: " + message);
  };
  json doc = json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (status != 200)
      return fail(engine::ErrorKind::kUnavailable, "HTTP " + std::to_string(status));
    return fail(engine::ErrorKind::kInvalidResponse, "not a JSON object");
  }
  const std::string code = doc.value("code", "");
  if (code == "NoRoute") return DirectionsResponse{};
  if (code != "Ok" || status != 200) {
    std::string message = doc.contains("message") && doc["message"].is_string()
                              ? doc["message"].get<std::string>()
                              : std::string();
    return fail(engine::ErrorKind::kUnavailable, "HTTP " + std::to_string(status) + ", code \"" +
                                                     code + "\"" +
                                                     (message.empty() ? "" : ": " + message));
  }
  auto routes = doc.find("routes");
  if (routes == doc.end() || !routes->is_array())
    return fail(engine::ErrorKind::kInvalidResponse, "no \"routes\" array");

  DirectionsResponse response;
  size_t total = 0;
  for (size_t r = 0; r < routes->size(); ++r) {
    const json& route_json = (*routes)[r];
    const std::string where = "route " + std::to_string(r) + ": ";
    if (!route_json.is_object())
      return fail(engine::ErrorKind::kInvalidResponse, where + "not an object");
    auto geometry = route_json.find("geometry");
    if (geometry == route_json.end() || !geometry->is_object() ||
        !geometry->contains("coordinates") || !(*geometry)["coordinates"].is_array())
      return fail(engine::ErrorKind::kInvalidResponse,
                  where + "no GeoJSON \"geometry\" with \"coordinates\"");
    const json& coordinates = (*geometry)["coordinates"];
    total += coordinates.size();
    if (total > kMaxPoints)
      return fail(engine::ErrorKind::kInvalidResponse,
                  where + "more than 10000 points in the answer");
    Route route;
    route.geometry.reserve(coordinates.size());
    for (size_t i = 0; i < coordinates.size(); ++i) {
      const json& c = coordinates[i];
      if (!c.is_array() || c.size() < 2 || !c[0].is_number() || !c[1].is_number())
        return fail(engine::ErrorKind::kInvalidResponse,
                    where + "point " + std::to_string(i) + " is not [lon, lat]");
      route.geometry.push_back({c[1].get<double>(), c[0].get<double>()});
    }
    auto number = [&](const char* key) {
      auto found = route_json.find(key);
      return found != route_json.end() && found->is_number() ? found->get<double>() : 0.0;
    };
    route.distance_meters = number("distance");
    route.duration_seconds = number("duration");
    response.routes.push_back(std::move(route));
  }
  if (engine::Status checked = Directions::CheckResponse(response); !checked.ok())
    return fail(checked.error().Kind(), checked.Message());
  return response;
}

}  // namespace

OsrmDirections::OsrmDirections(std::string address, std::string access_token, HttpOptions options)
    : base_(ServiceAddress::Base(address)),
      token_(std::move(access_token)),
      fetcher_(std::make_shared<HttpFetcher>(options)) {}

engine::Result<DirectionsResponse> OsrmDirections::ParseResponse(long status,
                                                                 std::string_view body) {
  try {
    return ParseOrThrow(status, body);
  } catch (const std::exception& e) {  // a field of an unexpected JSON type
    return engine::Error(engine::ErrorKind::kInvalidResponse,
                         std::string("directions answer: ") + e.what());
  }
}

std::string OsrmDirections::RequestUrl(const DirectionsRequest& request, bool for_display) const {
  std::string url = base_ + "/route/v1/foot/";
  for (size_t i = 0; i < request.waypoints.size(); ++i) {
    if (i) url += ';';
    url += ServiceAddress::Degrees(request.waypoints[i].longitude) + "," +
           ServiceAddress::Degrees(request.waypoints[i].latitude);
  }
  url += "?overview=full&geometries=geojson&steps=";
  url += request.steps ? "true" : "false";
  auto pair = ServiceAddress::WithToken(url, token_);
  return for_display ? pair.display : pair.url;
}

engine::Task<DirectionsResponse> OsrmDirections::Query(const DirectionsRequest& request) {
  engine::TaskCompletionSource<DirectionsResponse> source;
  if (engine::Status checked = CheckRequest(request); !checked.ok()) {
    engine::MainThread::Post([source, error = checked.error()] { source.SetError(error); });
    return source.GetTask();
  }
  const std::string display = RequestUrl(request, true);
  fetcher_->Get(RequestUrl(request, false), display)
      .ContinueWith([source, display](const engine::Task<HttpResponse>& fetched) {
        engine::Result<DirectionsResponse> response =
            engine::Error(engine::ErrorKind::kInternal, display + ": not answered");
        try {
          if (fetched.IsCompletedSuccessfully()) {
            response = ParseResponse(fetched.Result().status, fetched.Result().body);
            if (!response.ok())
              response =
                  engine::Error(response.error().Kind(), display + ": " + response.Message());
          } else {
            response = fetched.ToResult(display + ": cancelled").error();
          }
        } catch (const std::exception& e) {  // the task must complete whatever happens
          response = engine::Error(engine::ErrorKind::kInternal, display + ": " + e.what());
        }
        DeliverAnswer(source, std::move(response), "Directions request");
      });
  return source.GetTask();
}

}  // namespace maps
