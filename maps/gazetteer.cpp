/*
 * Loads a JSON list of cities into memory and finds the city for a position by scanning that list.
 * Load reads the file and passes its text to Parse, which wraps ParseDocument and turns exceptions
 * into errors. ParseDocument reads the country, then the regions, then the cities, because a city
 * refers to its region by id. The first bad entry ends the load, so a Gazetteer is delivered whole
 * or not at all. Lookup relies on the ordered extents that parsing has checked.
 */
#include "maps/gazetteer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "maps/geo_math.h"

namespace maps {
namespace {

using nlohmann::json;

// Reads the entries of one file; each read answers whether it succeeded and
// keeps the first failure, which names the file, the entry and the field.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  const engine::Error& error() const { return error_; }
  // Returns false so that a check can record its error and leave in one statement; callers then
  // return error() without reading further.
  bool Fail(const std::string& entry, const std::string& field, const std::string& problem) {
    error_ = engine::Error(engine::ErrorKind::kInvalidContent,
                           file_ + ": " + entry + ": field \"" + field + "\" " + problem);
    return false;
  }
  bool Text(const json& object, const std::string& entry, const char* key, std::string& out) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get<std::string>().empty())
      return Fail(entry, key, "must be a non-empty text");
    out = found->get<std::string>();
    return true;
  }
  bool Number(const json& object, const std::string& entry, const char* key, double low,
              double high, double& out) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return Fail(entry, key, "must be a number");
    out = found->get<double>();
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(out >= low && out <= high)) return Fail(entry, key, "is out of range");
    return true;
  }
  bool Place(const json& object, const std::string& entry, const char* prefix,
             Gazetteer::Place& out) {
    // A missing country arrives here as a null value and fails this test, so absence needs no
    // check of its own.
    if (!object.is_object()) return Fail(entry, "id", "missing: the entry is not an object");
    if (!Text(object, entry, "id", out.id) || !Text(object, entry, "text", out.text)) return false;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (out.id.rfind(prefix, 0) != 0)
      return Fail(entry, "id", std::string("must start with \"") + prefix + "\"");
    return true;
  }

 private:
  // A reference, not a copy: the file name must outlive the reader.
  const std::string& file_;
  engine::Error error_;
};

}  // namespace

engine::Result<Gazetteer> Gazetteer::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return engine::Error(engine::ErrorKind::kNotFound, file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

engine::Result<Gazetteer> Gazetteer::Parse(std::string_view text, const std::string& file_name) {
  try {
    return ParseDocument(text, file_name);
  } catch (const std::exception& e) {  // a field of an unexpected JSON type
    return engine::Error(engine::ErrorKind::kInvalidContent, file_name + ": " + e.what());
  }
}

engine::Result<Gazetteer> Gazetteer::ParseDocument(std::string_view text,
                                                   const std::string& file_name) {
  Reader read(file_name);
  // With the last argument false, malformed text gives a discarded value instead of an exception.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    return engine::Error(engine::ErrorKind::kInvalidContent, file_name + ": not a JSON object");
  Gazetteer g;
  if (!read.Place(doc.value("country", json()), "country", "country.", g.country_))
    return read.error();

  std::map<std::string, Place> regions;
  // Regions may be absent, but any city then fails, as its region id cannot be found.
  const json regions_json = doc.value("regions", json::array());
  if (!regions_json.is_array()) {
    read.Fail("regions", "regions", "must be an array");
    return read.error();
  }
  for (size_t i = 0; i < regions_json.size(); ++i) {
    Place region;
    if (!read.Place(regions_json[i], "regions[" + std::to_string(i) + "]", "region.", region))
      return read.error();
    // For a repeated id the later region replaces the earlier one.
    regions[region.id] = region;
  }

  const json cities = doc.value("cities", json());
  if (!cities.is_array() || cities.empty()) {
    read.Fail("cities", "cities", "must be a non-empty array");
    return read.error();
  }
  for (size_t i = 0; i < cities.size(); ++i) {
    const json& c = cities[i];
    City city;
    std::string entry = "cities[" + std::to_string(i) + "]";
    if (!read.Place(c, entry, "place.", city.place)) return read.error();
    // From here on messages also carry the city's name, which is known only once Place has
    // succeeded.
    entry += " (" + city.place.text + ")";
    std::string region_id;
    if (!read.Text(c, entry, "region", region_id)) return read.error();
    auto region = regions.find(region_id);
    if (region == regions.end()) {
      read.Fail(entry, "region", "names no region of \"regions\"");
      return read.error();
    }
    // Copied into the city, so nothing refers to the map after loading ends.
    city.region = region->second;
    // A missing object becomes an empty one, and the Number calls below then report the missing
    // field by name.
    const json center = c.value("center", json::object());
    const json extent = c.value("extent", json::object());
    // The order matters: south and west are read first because they are the lower limits for north
    // and east. With south 33.4, a north of 33.2 is out of range. DistanceToExtent needs this
    // ordering, as std::clamp is undefined when its low bound exceeds its high one.
    if (!read.Number(center, entry, "lat", -90, 90, city.center.latitude) ||
        !read.Number(center, entry, "lon", -180, 180, city.center.longitude) ||
        !read.Number(extent, entry, "south", -90, 90, city.south) ||
        !read.Number(extent, entry, "north", city.south, 90, city.north) ||
        !read.Number(extent, entry, "west", -180, 180, city.west) ||
        !read.Number(extent, entry, "east", city.west, 180, city.east))
      return read.error();
    if (city.center.latitude < city.south || city.center.latitude > city.north ||
        city.center.longitude < city.west || city.center.longitude > city.east) {
      read.Fail(entry, "center", "lies outside the extent");
      return read.error();
    }
    g.cities_.push_back(std::move(city));
  }
  return g;
}

double Gazetteer::DistanceToExtent(const City& city, const LatLon& point) {
  // For an extent from 33 to 34 north, a point at 34.2 is pulled to 34, while one at 33.5 stays
  // put. A point inside is thus its own nearest point, at distance 0.
  const LatLon nearest{std::clamp(point.latitude, city.south, city.north),
                       std::clamp(point.longitude, city.west, city.east)};
  return GeoMath::HaversineMeters(point, nearest);
}

std::optional<GeocodeFeature> Gazetteer::Lookup(const LatLon& point) const {
  const City* best = nullptr;
  double best_extent = 0, best_center = 0;
  for (const auto& city : cities_) {
    const double to_extent = DistanceToExtent(city, point);
    // Exactly 30000 m still counts.
    if (to_extent > kMaxDistanceMeters) continue;
    const double to_center = GeoMath::HaversineMeters(point, city.center);
    // Overlapping extents that both hold the point tie at 0, so the centres decide: at 4 km and 2
    // km the second city wins. If the centres tie as well, the city listed first stays.
    if (!best || to_extent < best_extent || (to_extent == best_extent && to_center < best_center)) {
      best = &city;
      best_extent = to_extent;
      best_center = to_center;
    }
  }
  if (!best) return std::nullopt;
  GeocodeFeature feature;
  feature.id = best->place.id;
  feature.text = best->place.text;
  feature.place_name = best->place.text + ", " + best->region.text + ", " + country_.text;
  feature.center = best->center;
  // Ordered from city to country, in the shape that GeocodeResponse also reads from a service.
  feature.context = {
      {{"id", best->place.id}, {"text", best->place.text}},
      {{"id", best->region.id}, {"text", best->region.text}},
      {{"id", country_.id}, {"text", country_.text}},
  };
  return feature;
}

}  // namespace maps
