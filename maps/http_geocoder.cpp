#include "maps/http_geocoder.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "maps/coordinate_text.h"
#include "maps/service_address.h"
#include "maps/service_answer.h"

namespace maps {

HttpGeocoder::HttpGeocoder(std::string address, std::string access_token, HttpOptions options)
    : base_(ServiceAddress::Base(address)),
      token_(std::move(access_token)),
      fetcher_(std::make_shared<HttpFetcher>(options)) {}

std::string HttpGeocoder::RequestUrl(const ReverseGeocodeRequest& request, bool for_display) const {
  const std::string url = base_ + "/" + ServiceAddress::Degrees(request.location.longitude) + "," +
                          ServiceAddress::Degrees(request.location.latitude) + ".json";
  auto pair = ServiceAddress::WithToken(url, token_);
  return for_display ? pair.display : pair.url;
}

engine::Task<GeocodeResponse> HttpGeocoder::ReverseGeocode(const ReverseGeocodeRequest& request) {
  engine::TaskCompletionSource<GeocodeResponse> source;
  if (!request.location.IsValid()) {
    engine::Error error(
        engine::ErrorKind::kInvalidArgument,
        "reverse geocoding of an invalid position " + CoordinateText::Format(request.location));
    engine::MainThread::Post([source, error] { source.SetError(error); });
    return source.GetTask();
  }
  const std::string display = RequestUrl(request, true);
  fetcher_->Get(RequestUrl(request, false), display)
      .ContinueWith([source, display](const engine::Task<HttpResponse>& fetched) {
        engine::Result<GeocodeResponse> response =
            engine::Error(engine::ErrorKind::kInternal, display + ": not answered");
        try {
          if (!fetched.IsCompletedSuccessfully()) {
            response = fetched.ToResult(display + ": cancelled").error();
          } else if (fetched.Result().status != 200) {
            response = engine::Error(engine::ErrorKind::kUnavailable,
                                     display + ": HTTP " + std::to_string(fetched.Result().status));
          } else {
            response = GeocodeResponse::FromJson(fetched.Result().body);
            if (!response.ok())
              response =
                  engine::Error(response.error().Kind(), display + ": " + response.Message());
          }
        } catch (const std::exception& e) {  // the task must complete whatever happens
          response = engine::Error(engine::ErrorKind::kInternal, display + ": " + e.what());
        }
        DeliverAnswer(source, std::move(response), "Reverse geocoding");
      });
  return source.GetTask();
}

}  // namespace maps
