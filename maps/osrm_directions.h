// Directions from an OSRM-compatible HTTP service:
// GET <address>/route/v1/foot/<lon>,<lat>;<lon>,<lat>...
//     ?overview=full&geometries=geojson&steps=<true|false>[&access_token=...]
// The GeoJSON geometry is longitude first; it is swapped here. Answers are
// read and checked on the worker, then delivered on the main thread. "NoRoute"
// is an answer without routes; every other failure is an Error, logged as a
// warning with the token masked.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "maps/directions.h"
#include "maps/http_fetcher.h"

namespace maps {

class OsrmDirections : public Directions {
 public:
  OsrmDirections(std::string address, std::string access_token, HttpOptions options = {});

  engine::Task<DirectionsResponse> Query(const DirectionsRequest& request) override;

  // The real address, or the display one with the token masked.
  std::string RequestUrl(const DirectionsRequest& request, bool for_display) const;
  // An answer of the service with its HTTP status, read and checked.
  static engine::Result<DirectionsResponse> ParseResponse(long status, std::string_view body);

 private:
  std::string base_;
  std::string token_;
  std::shared_ptr<HttpFetcher> fetcher_;
};

}  // namespace maps
