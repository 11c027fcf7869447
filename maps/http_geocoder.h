// Reverse geocoding through a configured HTTP service:
// GET <address>/<lon>,<lat>.json[?access_token=...], answered with a GeoJSON
// feature collection in the shape of GeocodeResponse. Read on the worker,
// delivered on the main thread; failures are Errors, logged as warnings
// with the token masked.
#pragma once

#include <memory>
#include <string>

#include "maps/geocoder.h"
#include "maps/http_fetcher.h"

namespace maps {

class HttpGeocoder : public Geocoder {
 public:
  HttpGeocoder(std::string address, std::string access_token, HttpOptions options = {});

  engine::Task<GeocodeResponse> ReverseGeocode(const ReverseGeocodeRequest& request) override;

  std::string RequestUrl(const ReverseGeocodeRequest& request, bool for_display) const;

 private:
  std::string base_;
  std::string token_;
  std::shared_ptr<HttpFetcher> fetcher_;
};

}  // namespace maps
