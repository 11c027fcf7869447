/*
 * Converts between geocoding JSON and GeocodeResponse. FromJson wraps ParseOrThrow, which reports
 * the faults it expects as errors and leaves unexpected exceptions to the wrapper. Identifying
 * texts and context are read leniently, while the overall structure and any centre given are
 * strict; one bad feature rejects the whole answer. ToJson writes the same shape back.
 */
#include "maps/geocode_response.h"

#include <nlohmann/json.hpp>

namespace maps {
namespace {

using nlohmann::json;

// A text shorter than the prefix compares unequal, so no length check is needed.
bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// A missing field and one that is not text both give an empty string.
std::string TextOr(const json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

engine::Result<GeocodeResponse> ParseOrThrow(std::string_view text) {
  constexpr size_t kMaxFeatures = GeocodeResponse::kMaxFeatures;
  auto fail = [](const std::string& message) {
    return engine::Error(engine::ErrorKind::kInvalidResponse, "geocoding answer: " + message);
  };
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  auto features = doc.find("features");
  if (features == doc.end() || !features->is_array()) return fail("no \"features\" array");
  if (features->size() > kMaxFeatures) return fail("more than 100 features");

  GeocodeResponse response;
  for (size_t i = 0; i < features->size(); ++i) {
    const json& f = (*features)[i];
    const std::string where = "feature " + std::to_string(i) + ": ";
    if (!f.is_object()) return fail(where + "not an object");
    GeocodeFeature feature;
    feature.id = TextOr(f, "id");
    feature.text = TextOr(f, "text");
    feature.place_name = TextOr(f, "place_name");
    auto center = f.find("center");
    // The centre is optional: without it the feature keeps LatLon's default. A null one is present
    // but not an array, so it fails.
    if (center != f.end()) {
      if (!center->is_array() || center->size() < 2 || !(*center)[0].is_number() ||
          !(*center)[1].is_number())
        return fail(where + "\"center\" is not [lon, lat]");
      // JSON puts longitude first: [-7.6, 33.6] becomes latitude 33.6, longitude -7.6.
      feature.center = {(*center)[1].get<double>(), (*center)[0].get<double>()};
      if (!feature.center.IsValid()) return fail(where + "\"center\" out of range");
    }
    auto context = f.find("context");
    if (context != f.end() && context->is_array()) {
      for (const json& entry : *context) {
        // Context entries that are not objects are skipped and do not fail the answer.
        if (!entry.is_object()) continue;
        std::map<std::string, std::string> values;
        for (auto it = entry.begin(); it != entry.end(); ++it)
          if (it.value().is_string()) values[it.key()] = it.value().get<std::string>();
        feature.context.push_back(std::move(values));
      }
    }
    bool names_place = false;
    for (const auto& entry : feature.context) {
      auto id = entry.find("id");
      if (id != entry.end() && StartsWith(id->second, "place.")) names_place = true;
    }
    // A feature "place.7" whose context holds just a region ends with two entries, "place.7" and
    // then the region. If some entry already has a "place." id, the context is left as it came.
    if (!names_place && StartsWith(feature.id, "place."))
      feature.context.insert(feature.context.begin(), {{"id", feature.id}, {"text", feature.text}});
    response.features.push_back(std::move(feature));
  }
  return response;
}

}  // namespace

engine::Result<GeocodeResponse> GeocodeResponse::FromJson(std::string_view text) {
  try {
    return ParseOrThrow(text);
  } catch (const std::exception& e) {  // a field of an unexpected JSON type
    return engine::Error(engine::ErrorKind::kInvalidResponse,
                         std::string("geocoding answer: ") + e.what());
  }
}

std::string GeocodeResponse::ToJson() const {
  json features_json = json::array();
  for (const auto& f : features) {
    json context = json::array();
    for (const auto& entry : f.context) context.push_back(entry);
    // A braced list whose items are all pairs starting with a text becomes a JSON object; the two
    // bare numbers of "center" become an array, longitude first as ParseOrThrow expects.
    features_json.push_back({{"id", f.id},
                             {"type", "Feature"},
                             {"text", f.text},
                             {"place_name", f.place_name},
                             {"center", {f.center.longitude, f.center.latitude}},
                             {"context", context}});
  }
  return json{{"type", "FeatureCollection"}, {"features", features_json}}.dump();
}

}  // namespace maps
