/*
 * Answers reverse-geocoding requests from a gazetteer held in memory, posting each outcome to the
 * main thread.
 */
#include "maps/gazetteer_geocoder.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "maps/coordinate_text.h"

namespace maps {

GazetteerGeocoder::GazetteerGeocoder(const std::filesystem::path& gazetteer_file)
    : gazetteer_(Gazetteer::Load(gazetteer_file)) {
  if (!gazetteer_.ok()) engine::Debug::LogError("Gazetteer not loaded: " + gazetteer_.Message());
}

GazetteerGeocoder::GazetteerGeocoder(Gazetteer gazetteer) : gazetteer_(std::move(gazetteer)) {}

engine::Task<GeocodeResponse> GazetteerGeocoder::ReverseGeocode(
    const ReverseGeocodeRequest& request) {
  engine::TaskCompletionSource<GeocodeResponse> source;
  // Tested before the gazetteer, so a bad position is reported as such even when loading failed.
  if (!request.location.IsValid()) {
    engine::Error error(
        engine::ErrorKind::kInvalidArgument,
        "reverse geocoding of an invalid position " + CoordinateText::Format(request.location));
    engine::MainThread::Post([source, error] { source.SetError(error); });
  } else if (!gazetteer_.ok()) {
    engine::MainThread::Post([source, error = gazetteer_.error()] { source.SetError(error); });
  } else {
    // With no city near enough the feature list stays empty and the task still succeeds.
    GeocodeResponse response;
    if (auto feature = gazetteer_->Lookup(request.location))
      response.features.push_back(std::move(*feature));
    // The closure keeps its own copies of the source and response, since this call returns before
    // the queue runs it.
    engine::MainThread::Post(
        [source, response = std::move(response)] { source.SetResult(response); });
  }
  return source.GetTask();
}

}  // namespace maps
