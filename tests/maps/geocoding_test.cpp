// The bundled gazetteer, the offline geocoder and the answer's JSON shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/main_thread.h"
#include "maps/coordinate_text.h"
#include "maps/gazetteer.h"
#include "maps/gazetteer_geocoder.h"
#include "maps/geo_math.h"
#include "tests/maps/maps_test_env.h"

namespace {

using maps::Gazetteer;
using maps::GeocodeResponse;
using maps::LatLon;
using maps_testing::MapsTest;

// Checks how a position becomes a city, first in the gazetteer, then through the geocoder that
// answers from it, and last in the JSON text of such an answer. The fixture loads the gazetteer
// before its tests, and CityAt reduces a lookup to a name. The geocoder tests use the base
// fixture, because the geocoder takes the file's path itself and its answers arrive when the
// main-thread queue is drained. The JSON test reads an answer, writes it, reads it again and then
// tries broken ones.
class GazetteerTest : public MapsTest {
 protected:
  // A failed load is a fatal failure in SetUp, and googletest then skips the test body, so the
  // tests can use the gazetteer without checking it.
  void SetUp() override {
    MapsTest::SetUp();
    auto loaded = Gazetteer::Load(GazetteerFile());
    ASSERT_TRUE(loaded.ok()) << loaded.error().FullText();
    gazetteer_ = std::move(loaded).value();
  }
  // Turns an empty lookup into a text, so hits and misses can stand in one table.
  std::string CityAt(const LatLon& p) const {
    auto feature = gazetteer_.Lookup(p);
    return feature ? feature->text : "(none)";
  }
  Gazetteer gazetteer_;
};

TEST_F(GazetteerTest, FindsTheCityOfAPointOrNoneFarFromEveryCity) {
  struct Case {
    const char* where;
    LatLon point;
    const char* city;
  };
  const std::vector<Case> cases = {
      {"Jemaa el-Fnaa", {31.625783, -7.989139}, "Marrakech"},
      {"Hassan II Mosque", {33.6084, -7.6325}, "Casablanca"},
      {"Kasbah of the Udayas", {34.0317, -6.8360}, "Rabat"},
      {"the game's fallback position, Agdal", {33.988483, -6.850502}, "Rabat"},
      {"Tanger medina", {35.7873, -5.8127}, "Tanger"},
      {"Agadir marina", {30.4265, -9.6183}, "Agadir"},
      {"Mohammedia, 7 km past Casablanca's extent", {33.6866, -7.3830}, "Casablanca"},
      {"Atlantic, 140 km off Safi", {33.0, -10.5}, "(none)"},
      {"Alboran Sea, 85 km off Tétouan", {36.0, -4.5}, "(none)"},
      {"Sahara, between cities", {29.0, -5.0}, "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(CityAt(c.point), c.city) << c.where;
}

TEST_F(GazetteerTest, EveryCityCentreResolvesToItselfAndTheGameCitiesAreThere) {
  std::vector<std::string> names;
  for (const auto& city : gazetteer_.Cities()) {
    names.push_back(city.place.text);
    EXPECT_EQ(CityAt(city.center), city.place.text);
  }
  for (const char* game_city : {"Casablanca", "Agadir", "Marrakech", "Rabat", "Tanger"})
    EXPECT_NE(std::find(names.begin(), names.end(), game_city), names.end()) << game_city;
}

TEST_F(GazetteerTest, ThirtyKilometresFromTheExtentIsTheLimit) {
  const auto& marrakech = *std::find_if(gazetteer_.Cities().begin(), gazetteer_.Cities().end(),
                                        [](const auto& c) { return c.place.text == "Marrakech"; });
  // Degrees of latitude for one metre on the sphere, about 0.000008993. The two probes below lie
  // about 0.2689 and 0.2707 degrees south of the extent, 100 metres to either side of the limit.
  const double deg_per_m = 180.0 / maps::GeoMath::kPi / maps::GeoMath::kEarthRadiusMeters;
  // Due south of the extent, on its middle meridian (nothing else is near).
  const double lon = (marrakech.west + marrakech.east) / 2;
  EXPECT_EQ(CityAt({marrakech.south - 29900 * deg_per_m, lon}), "Marrakech");
  EXPECT_EQ(CityAt({marrakech.south - 30100 * deg_per_m, lon}), "(none)");
}

TEST_F(GazetteerTest, TheFeatureNamesCityRegionAndCountryInItsContext) {
  auto feature = gazetteer_.Lookup({31.625783, -7.989139});
  ASSERT_TRUE(feature.has_value());
  EXPECT_EQ(feature->id, "place.3");
  EXPECT_EQ(feature->place_name, "Marrakech, Marrakech-Safi, Morocco");
  EXPECT_EQ(feature->center, (LatLon{31.6295, -7.9811}));
  using Entry = std::map<std::string, std::string>;
  // The order counts: city, region, country. The geocoder test below reads the city's name from
  // context[0].
  EXPECT_EQ(feature->context, (std::vector<Entry>{{{"id", "place.3"}, {"text", "Marrakech"}},
                                                  {{"id", "region.7"}, {"text", "Marrakech-Safi"}},
                                                  {{"id", "country.504"}, {"text", "Morocco"}}}));
}

TEST_F(GazetteerTest, ContentErrorsNameFileEntryAndField) {
  // Stops right after the region key, so a case must first supply the region's value and then
  // either good_tail or its own centre, extent and closing brackets.
  const std::string city_head =
      R"({"country": {"id": "country.504", "text": "Morocco"},
          "regions": [{"id": "region.7", "text": "Marrakech-Safi"}],
          "cities": [{"id": "place.3", "text": "Marrakech", "region": )";
  const std::string good_tail = R"(,
          "center": {"lat": 31.6295, "lon": -7.9811},
          "extent": {"south": 31.55, "west": -8.1, "north": 31.72, "east": -7.9}}]})";
  struct Case {
    std::string json;
    std::string message;
  };
  // The messages also fix the order of the checks: the "lat" row has an empty extent too, yet the
  // centre's error is the one reported. In the two rows after it, north 31.50 lies below south
  // 31.55, and the centre's latitude 30.0 lies below south 31.55.
  const std::vector<Case> cases = {
      {"[1, 2", "g.json: not a JSON object"},
      {R"({"country": {"id": "country.504", "text": "Morocco"}, "regions": 5, "cities": []})",
       "g.json: regions: field \"regions\" must be an array"},
      {R"({"cities": []})", "g.json: country: field \"id\" missing: the entry is not an object"},
      {city_head + R"("region.9")" + good_tail,
       "g.json: cities[0] (Marrakech): field \"region\" names no region of \"regions\""},
      {city_head + R"("region.7", "center": {"lat": "31.6", "lon": -7.9}, "extent": {}}]})",
       "g.json: cities[0] (Marrakech): field \"lat\" must be a number"},
      {city_head + R"("region.7", "center": {"lat": 31.6295, "lon": -7.9811},
          "extent": {"south": 31.55, "west": -8.1, "north": 31.50, "east": -7.9}}]})",
       "g.json: cities[0] (Marrakech): field \"north\" is out of range"},
      {city_head + R"("region.7", "center": {"lat": 30.0, "lon": -7.9811},
          "extent": {"south": 31.55, "west": -8.1, "north": 31.72, "east": -7.9}}]})",
       "g.json: cities[0] (Marrakech): field \"center\" lies outside the extent"},
  };
  for (const auto& c : cases) {
    auto parsed = Gazetteer::Parse(c.json, "g.json");
    EXPECT_FALSE(parsed.ok()) << c.json;
    EXPECT_EQ(parsed.error().Kind(), "invalid-content");
    EXPECT_EQ(parsed.Message(), c.message);
  }
  // The counter-check: the same head and tail parse once the region is a listed one, so the
  // "region.9" row fails for its region alone.
  EXPECT_TRUE(Gazetteer::Parse(city_head + R"("region.7")" + good_tail, "g.json").ok());
}

TEST_F(MapsTest, GazetteerGeocoderAnswersOnTheMainThreadInALaterDrain) {
  maps::GazetteerGeocoder geocoder(GazetteerFile());
  auto found = geocoder.ReverseGeocode({{34.0209, -6.8416}});
  auto nowhere = geocoder.ReverseGeocode({{33.0, -10.5}});
  // Latitude 91 is beyond the pole. The call still returns a task, and the error arrives through
  // it.
  auto invalid = geocoder.ReverseGeocode({{91.0, 0.0}});
  EXPECT_FALSE(found.IsCompleted());  // never inside the call
  // One queued completion for each of the three requests, the invalid one included.
  EXPECT_EQ(engine::MainThread::Drain(), 3);
  ASSERT_TRUE(found.IsCompletedSuccessfully());
  ASSERT_EQ(found.Result().features.size(), 1u);
  EXPECT_EQ(found.Result().features[0].context[0].at("text"), "Rabat");
  ASSERT_TRUE(nowhere.IsCompletedSuccessfully());
  // Finding no city is a successful answer with an empty list, not a fault.
  EXPECT_TRUE(nowhere.Result().features.empty());
  ASSERT_TRUE(invalid.IsFaulted());
  EXPECT_EQ(invalid.Exception().Kind(), "invalid-argument");
}

TEST_F(MapsTest, GazetteerGeocoderWithoutItsFileFaultsEveryRequestAndSaysSoOnce) {
  testing_support::TempDir dir;
  engine::LogCapture log;
  // The log capture has to exist before this line, so that the load error is caught whether it is
  // logged on construction or on a request.
  maps::GazetteerGeocoder geocoder(dir.path() / "missing.json");
  auto first = geocoder.ReverseGeocode({{31.6, -8.0}});
  auto second = geocoder.ReverseGeocode({{31.6, -8.0}});
  engine::MainThread::Drain();
  ASSERT_TRUE(first.IsFaulted());
  EXPECT_EQ(first.Exception().Kind(), "not-found");
  EXPECT_TRUE(second.IsFaulted());
  // The whole list is compared, so another error line from the second request would fail the test.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Gazetteer not loaded: " +
                                     (dir.path() / "missing.json").string() + ": cannot be read"});
}

TEST(GeocodeResponse, ReadsServiceAnswersAndRefusesBrokenOnes) {
  // A service's own feature for a city, with no place in its context: the
  // city goes first into the context, where the game looks for it.
  const std::string answer = R"({"type": "FeatureCollection", "features": [
      {"id": "place.77", "text": "Essaouira", "place_name": "Essaouira, Morocco",
       "center": [-9.7595, 31.5085], "relevance": 1,
       "context": [{"id": "region.7", "text": "Marrakech-Safi", "wikidata": "Q1", "n": 3},
                   "junk", {"id": "country.504", "text": "Morocco"}]},
      {"id": "poi.1", "text": "Café", "context": []}]})";
  auto response = GeocodeResponse::FromJson(answer);
  ASSERT_TRUE(response.ok()) << response.error().FullText();
  ASSERT_EQ(response->features.size(), 2u);
  const auto& f = response->features[0];
  // JSON positions are longitude first, so [-9.7595, 31.5085] becomes latitude 31.5085.
  EXPECT_EQ(f.center, (LatLon{31.5085, -9.7595}));
  // Three entries were sent; the bare string "junk" is dropped and the city is added in front,
  // which makes three again.
  ASSERT_EQ(f.context.size(), 3u);
  EXPECT_EQ(f.context[0],
            (std::map<std::string, std::string>{{"id", "place.77"}, {"text", "Essaouira"}}));
  EXPECT_EQ(f.context[1].count("n"), 0u);  // not a text
  EXPECT_TRUE(response->features[1].context.empty());

  // What we write, we read back the same.
  auto again = GeocodeResponse::FromJson(response->ToJson());
  ASSERT_TRUE(again.ok());
  // Reading again must not add the city twice: the written context already starts with place.77,
  // so it stays at three entries.
  EXPECT_EQ(again->features[0].context, f.context);
  EXPECT_EQ(again->features[0].place_name, f.place_name);

  std::string many = R"({"features": [)";
  for (int i = 0; i < 101; ++i) many += std::string(i ? "," : "") + "{}";
  many += "]}";
  // Refused are text that is not JSON, a missing list, longitude 200, a text as a coordinate, a
  // feature that is not an object and the list of 101.
  for (const std::string& bad : {std::string("nope"), std::string(R"({"type": "x"})"),
                                 std::string(R"({"features": [{"center": [200, 0]}]})"),
                                 std::string(R"({"features": [{"center": ["a", 0]}]})"),
                                 std::string(R"({"features": [7]})"), many}) {
    auto refused = GeocodeResponse::FromJson(bad);
    EXPECT_FALSE(refused.ok()) << bad;
    EXPECT_EQ(refused.error().Kind(), "invalid-response");
  }
}

}  // namespace
