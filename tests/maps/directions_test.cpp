// Offline routes, the checks on every answer, and reading an OSRM answer.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/main_thread.h"
#include "maps/geo_math.h"
#include "maps/osrm_directions.h"
#include "maps/straight_line_directions.h"
#include "tests/maps/maps_test_env.h"

namespace {

using maps::DirectionsRequest;
using maps::DirectionsResponse;
using maps::GeoMath;
using maps::LatLon;
using maps::OsrmDirections;
using maps::StraightLineDirections;
using maps_testing::MapsTest;

// Degrees of latitude per metre on the sphere GeoMath uses. It holds along a meridian only, which
// is why North changes the latitude and leaves the longitude alone: the distance back to the start
// is then exactly the metres asked for.
const double kDegPerMeter = 180.0 / GeoMath::kPi / GeoMath::kEarthRadiusMeters;
const LatLon kStart{31.625783, -7.989139};
LatLon North(const LatLon& from, double meters) {
  return {from.latitude + meters * kDegPerMeter, from.longitude};
}

// A file that cannot be opened gives an empty string, so a missing fixture shows up as a failed
// parse in the test that reads it.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StraightLineDirections, APointEvery20MetresWithEachWaypointOnTheLine) {
  struct Case {
    std::vector<double> legs;            // metres due north, one per segment
    std::vector<double> expected_marks;  // metres from the start
  };
  const std::vector<Case> cases = {
      {{100}, {0, 20, 40, 60, 80, 100}},
      {{50}, {0, 20, 40, 50}},
      {{10}, {0, 10}},
      {{50, 30}, {0, 20, 40, 50, 70, 80}},  // the middle waypoint once, spacing restarts there
      {{0}, {0, 0}},                        // the same place twice: still a line of two points
  };
  for (const auto& c : cases) {
    std::vector<LatLon> waypoints{kStart};
    double at = 0;
    // The running total grows inside the call, so each waypoint is measured from kStart and not
    // from the one before: legs of 50 and 30 put them at 50 and 80 metres.
    for (double leg : c.legs) waypoints.push_back(North(kStart, at += leg));
    const maps::Route route = StraightLineDirections::Draw(waypoints);
    ASSERT_EQ(route.geometry.size(), c.expected_marks.size()) << c.legs.size() << " legs";
    for (size_t i = 0; i < route.geometry.size(); ++i)
      EXPECT_NEAR(GeoMath::HaversineMeters(kStart, route.geometry[i]), c.expected_marks[i], 1e-3);
    // The end points are compared exactly, not within a tolerance: waypoints must be copied into
    // the line, not recalculated.
    EXPECT_EQ(route.geometry.front(), waypoints.front());
    EXPECT_EQ(route.geometry.back(), waypoints.back());
    EXPECT_NEAR(route.distance_meters, at, 1e-6);
    // The duration assumes a walk at 5 km/h, about 1.39 m/s, so 100 metres take 72 seconds.
    EXPECT_NEAR(route.duration_seconds, at / (5000.0 / 3600.0), 1e-6);
  }
}

TEST(StraightLineDirections, DiagonalSegmentsFollowTheGreatCircleEvenly) {
  const LatLon end{31.6237, -7.9936};
  const auto route = StraightLineDirections::Draw({kStart, end});
  const double length = GeoMath::HaversineMeters(kStart, end);
  // One point per started 20 metres plus the first one: a 50 metre line would have ceil(2.5) + 1 =
  // 4. The loop leaves out the last step, which is the remainder and may be shorter than 20
  // metres.
  ASSERT_EQ(route.geometry.size(), static_cast<size_t>(std::ceil(length / 20)) + 1);
  for (size_t i = 1; i + 1 < route.geometry.size(); ++i) {
    EXPECT_NEAR(GeoMath::HaversineMeters(route.geometry[i - 1], route.geometry[i]), 20.0, 1e-3);
    // On the line: the detour through the point is nil.
    EXPECT_NEAR(GeoMath::HaversineMeters(kStart, route.geometry[i]) +
                    GeoMath::HaversineMeters(route.geometry[i], end),
                length, 1e-3);
  }
}

TEST(StraightLineDirections, ALongRouteStaysWithinTheCap) {
  const LatLon tanger{35.7595, -5.8340}, agadir{30.4278, -9.5981};
  const auto route =
      StraightLineDirections::Draw({tanger, agadir});  // ~680 km: 34,000 points at 20 m
  // At the usual spacing this route would break the limit, so the points have to be spread wider.
  // The lower bound of half the limit catches a line thinned out far more than needed, and the
  // check after it that the line still ends on its last waypoint.
  EXPECT_LE(route.geometry.size(), maps::Directions::kMaxPoints);
  EXPECT_GT(route.geometry.size(), maps::Directions::kMaxPoints / 2);
  EXPECT_EQ(route.geometry.back(), agadir);
  EXPECT_TRUE(maps::Directions::CheckResponse({{route}}).ok());
}

TEST_F(MapsTest, OfflineDirectionsAnswerOnTheMainThreadAndRefuseBadRequests) {
  StraightLineDirections directions;
  auto ok = directions.Query({{kStart, North(kStart, 100)}});
  auto one = directions.Query({{kStart}});
  // NaN needs a case of its own because comparisons with it are false, so a test written as "below
  // the minimum or above the maximum" would let it through. The next request has a longitude just
  // past 180.
  auto bad = directions.Query({{kStart, {std::nan(""), 0}}});
  auto out_of_range = directions.Query({{kStart, {0, 181}}});
  // The answer is delivered through the main thread's queue, so even this offline route, which
  // needs no network, is not complete until Drain has run.
  EXPECT_FALSE(ok.IsCompleted());
  engine::MainThread::Drain();
  ASSERT_TRUE(ok.IsCompletedSuccessfully());
  ASSERT_EQ(ok.Result().routes.size(), 1u);
  EXPECT_EQ(ok.Result().routes[0].geometry.size(), 6u);
  for (const auto* t : {&one, &bad, &out_of_range}) {
    ASSERT_TRUE(t->IsFaulted());
    EXPECT_EQ(t->Exception().Kind(), "invalid-argument");
  }
  EXPECT_EQ(one.Exception().Message(), "directions need at least two waypoints, got 1");
}

TEST_F(MapsTest, ReadsARecordedOsrmAnswerSwappingToLatitudeFirst) {
  auto response =
      OsrmDirections::ParseResponse(200, ReadFile(Fixture("osrm_route_marrakech.json")));
  ASSERT_TRUE(response.ok()) << response.error().FullText();
  ASSERT_EQ(response->routes.size(), 1u);
  const auto& route = response->routes[0];
  ASSERT_EQ(route.geometry.size(), 12u);
  // GeoJSON puts the longitude first, while LatLon starts with the latitude. Marrakech makes a
  // mix-up visible: the latitude is near 31.6 and the longitude near -8.
  EXPECT_EQ(route.geometry.front(), (LatLon{31.625783, -7.989139}));
  EXPECT_EQ(route.geometry.back(), (LatLon{31.623731, -7.993608}));
  EXPECT_DOUBLE_EQ(route.distance_meters, 482.4);
  EXPECT_DOUBLE_EQ(route.duration_seconds, 361.8);
}

TEST(OsrmDirections, ChecksEveryAnswerBeforeDeliveringIt) {
  // Pastes the text into the answer as it is, so a case can pass coordinates that are out of
  // range, of the wrong type or not an array.
  auto route_with = [](const std::string& coordinates) {
    return R"({"code": "Ok", "routes": [{"geometry": {"type": "LineString", "coordinates": )" +
           coordinates + R"(}, "distance": 10, "duration": 8}]})";
  };
  std::string too_many = "[";
  for (int i = 0; i < 10001; ++i) too_many += std::string(i ? "," : "") + "[-7.98, 31.62]";
  too_many += "]";
  // Cuts the last point with its comma and the closing bracket, then puts the bracket back. That
  // leaves 10000 points, the largest accepted line, against 10001 in too_many.
  std::string at_cap =
      too_many.substr(0, too_many.size() - std::string(",[-7.98, 31.62]]").size()) + "]";

  struct Case {
    long status;
    std::string body;
    const char* kind;  // "" when the answer is accepted
    size_t routes;
  };
  // The status alone does not decide. HTTP 400 with the code "NoRoute" is a valid answer with no
  // routes, while 400 with "InvalidQuery" is "unavailable". A 200 whose body is malformed or
  // breaks a limit is "invalid-response", and one bad point is enough to refuse the whole answer.
  const std::vector<Case> cases = {
      {200, route_with("[[-7.98, 31.62], [-7.99, 31.63, 450.5]]"), "", 1},  // altitude ignored
      {200, route_with(at_cap), "", 1},
      {400, R"({"code": "NoRoute", "message": "Impossible route between points"})", "", 0},
      {200, R"({"code": "Ok", "routes": []})", "", 0},
      {200, route_with(too_many), "invalid-response", 0},
      {200, route_with("[[-7.98, 95.0], [-7.99, 31.63]]"), "invalid-response", 0},
      {200, route_with("[[-181, 31.6], [-7.99, 31.63]]"), "invalid-response", 0},
      {200, route_with("[[\"-7.98\", 31.62], [-7.99, 31.63]]"), "invalid-response", 0},
      {200, route_with("[[-7.98, 31.62]]"), "invalid-response", 0},
      {200, route_with("\"_p~iF~ps|U_ulLnnqC\""), "invalid-response", 0},  // polyline, not GeoJSON
      {200, R"({"code": "Ok"})", "invalid-response", 0},
      {200, R"({"code": 5, "routes": []})", "invalid-response", 0},  // a field of the wrong type
      {200, R"({"code": "Ok", "routes": [{"geometry": {"coordinates": {"a": 1}}}]})",
       "invalid-response", 0},
      {200, "<html>", "invalid-response", 0},
      {502, "<html>bad gateway</html>", "unavailable", 0},
      {400, R"({"code": "InvalidQuery", "message": "Query string malformed"})", "unavailable", 0},
  };
  for (const auto& c : cases) {
    // Shortened because the bodies at the point limit would otherwise fill the output with
    // thousands of coordinates.
    SCOPED_TRACE(c.body.substr(0, 120));
    auto response = OsrmDirections::ParseResponse(c.status, c.body);
    if (std::string(c.kind).empty()) {
      ASSERT_TRUE(response.ok()) << response.error().FullText();
      EXPECT_EQ(response->routes.size(), c.routes);
    } else {
      EXPECT_FALSE(response.ok());
      EXPECT_EQ(response.error().Kind(), c.kind);
    }
  }
  auto refused = OsrmDirections::ParseResponse(
      400, R"({"code": "InvalidQuery", "message": "Query string malformed"})");
  EXPECT_EQ(refused.Message(),
            "directions answer: HTTP 400, code \"InvalidQuery\": Query string malformed");
}

TEST(OsrmDirections, AsksForWalkingGeoJsonLongitudeFirstAndMasksTheToken) {
  // The base ends in a slash and the expected URL has no double one. The token holds three
  // characters with a meaning in URLs, which must arrive percent-encoded: + as %2B, / as %2F and =
  // as %3D.
  OsrmDirections directions("http://127.0.0.1:9/osrm/", "pk.s3cret+/=");
  DirectionsRequest request{{kStart, {31.623731, -7.993608}, {31.62, -8.0}}};
  EXPECT_EQ(directions.RequestUrl(request, false),
            "http://127.0.0.1:9/osrm/route/v1/foot/-7.989139,31.625783;-7.993608,31.623731;"
            "-8.000000,31.620000?overview=full&geometries=geojson&steps=true"
            "&access_token=pk.s3cret%2B%2F%3D");
  request.steps = false;
  // With the second argument true the token's value is replaced by "***" and the rest stays as it
  // was. Coordinates carry six decimals, so -8.0 is written as -8.000000.
  EXPECT_EQ(directions.RequestUrl(request, true),
            "http://127.0.0.1:9/osrm/route/v1/foot/-7.989139,31.625783;-7.993608,31.623731;"
            "-8.000000,31.620000?overview=full&geometries=geojson&steps=false&access_token=***");
  OsrmDirections tokenless("http://127.0.0.1:9", "");
  // Without a token the two forms are equal, which shows that the parameter is left out
  // altogether: an empty one would still differ from a masked one.
  EXPECT_EQ(tokenless.RequestUrl(request, false), tokenless.RequestUrl(request, true));
}

}  // namespace
