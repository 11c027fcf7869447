// The offline geocoder: answers from the bundled gazetteer. The file is read
// once, when the geocoder is made; if it cannot be read, every request
// faults with that content error (logged once) rather than answering
// "nowhere".
#pragma once

#include <filesystem>

#include "maps/gazetteer.h"
#include "maps/geocoder.h"

namespace maps {

class GazetteerGeocoder : public Geocoder {
 public:
  explicit GazetteerGeocoder(const std::filesystem::path& gazetteer_file);
  explicit GazetteerGeocoder(Gazetteer gazetteer);

  // One feature (the city) or none.
  engine::Task<GeocodeResponse> ReverseGeocode(const ReverseGeocodeRequest& request) override;

 private:
  engine::Result<Gazetteer> gazetteer_;
};

}  // namespace maps
