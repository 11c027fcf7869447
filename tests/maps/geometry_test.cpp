// The "lat, lon" texts, distances and the map's world frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "device/culture.h"
#include "engine/core/process_state.h"
#include "maps/coordinate_text.h"
#include "maps/geo_math.h"
#include "maps/world_frame.h"

namespace {

using maps::CoordinateText;
using maps::GeoMath;
using maps::LatLon;
using maps::WorldFrame;

const LatLon kMarrakech{31.6295, -7.9811};

TEST(CoordinateText, ParsesTwoInvariantNumbersOrReportsFailure) {
  struct Case {
    const char* text;
    std::optional<LatLon> expected;
  };
  const std::vector<Case> cases = {
      {"33.988483, -6.850502", LatLon{33.988483, -6.850502}},
      {"31.6295,-7.9811", LatLon{31.6295, -7.9811}},
      {"  31.6 ,\t-7.9  ", LatLon{31.6, -7.9}},
      {"+1e1, 2", LatLon{10, 2}},
      {"95, 200", LatLon{95, 200}},  // the reader does not judge the range
      {"", std::nullopt},
      {"31.6", std::nullopt},
      {"31.6, -7.9, 0", std::nullopt},
      {"31,6, -7,9", std::nullopt},  // a decimal comma makes four parts
      {"31.6; -7.9", std::nullopt},
      {"31.6 -7.9", std::nullopt},
      {", -7.9", std::nullopt},
      {"31.6,", std::nullopt},
      {"abc, 1", std::nullopt},
      {"NaN, 1", std::nullopt},
      {"31.6x, -7.9", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CoordinateText::TryParse(c.text), c.expected);
  }
}

TEST(CoordinateText, WritesLatFirstWithCommaBlankAndReadsBackTheSameDoubles) {
  device::Culture::SetCurrent("fr-FR");  // must not leak a decimal comma
  EXPECT_EQ(CoordinateText::Format(33.988483, -6.850502), "33.988483, -6.850502");
  // A fix in single precision, widened, as the location service gives it.
  const double lat = static_cast<double>(31.6295f), lon = static_cast<double>(-7.9811f);
  EXPECT_EQ(CoordinateText::Format(lat, lon), "31.629499435424805, -7.981100082397461");
  for (const LatLon& p :
       {LatLon{lat, lon}, LatLon{-0.0, 1e-7}, LatLon{90, -180}, LatLon{0.1 + 0.2, 1.0 / 3.0}}) {
    auto back = CoordinateText::TryParse(CoordinateText::Format(p));
    ASSERT_TRUE(back.has_value()) << CoordinateText::Format(p);
    EXPECT_EQ(back->latitude, p.latitude);
    EXPECT_EQ(back->longitude, p.longitude);
  }
  engine::ProcessState::ResetAll();
}

TEST(GeoMath, HaversineAndGreatCircleInterpolation) {
  // One degree of latitude on the mean sphere.
  EXPECT_NEAR(GeoMath::HaversineMeters({0, 0}, {1, 0}), 6371008.8 * GeoMath::kPi / 180, 1e-6);
  EXPECT_EQ(GeoMath::HaversineMeters(kMarrakech, kMarrakech), 0.0);
  // Marrakech to Rabat, about 286 km as the crow flies.
  EXPECT_NEAR(GeoMath::HaversineMeters(kMarrakech, {34.0209, -6.8416}) / 1000, 286.4, 1.0);
  const LatLon rabat{34.0209, -6.8416};
  const LatLon mid = GeoMath::Interpolate(kMarrakech, rabat, 0.25);
  const double whole = GeoMath::HaversineMeters(kMarrakech, rabat);
  EXPECT_NEAR(GeoMath::HaversineMeters(kMarrakech, mid), whole * 0.25, 1e-3);
  EXPECT_NEAR(GeoMath::HaversineMeters(mid, rabat), whole * 0.75, 1e-3);
  EXPECT_EQ(GeoMath::Interpolate(kMarrakech, kMarrakech, 0.5), kMarrakech);
}

TEST(LatLon, ValidOnlyWhenFiniteAndInRange) {
  EXPECT_TRUE((LatLon{90, 180}.IsValid()));
  EXPECT_TRUE((LatLon{-90, -180}.IsValid()));
  EXPECT_FALSE((LatLon{90.0001, 0}.IsValid()));
  EXPECT_FALSE((LatLon{0, -180.5}.IsValid()));
  EXPECT_FALSE((LatLon{std::nan(""), 0}.IsValid()));
  EXPECT_FALSE((LatLon{0, std::numeric_limits<double>::infinity()}.IsValid()));
}

TEST(WorldFrame, HundredUnitsPerZoom16TileWithTheOriginAtTheStartCentre) {
  const WorldFrame frame(kMarrakech);
  const auto origin = frame.GeoToWorld(kMarrakech);
  EXPECT_EQ(origin.x, 0.0);
  EXPECT_EQ(origin.z, 0.0);
  // A zoom-16 tile is 2*pi*6378137 / 2^16 = 611.496 Mercator metres wide.
  EXPECT_NEAR(WorldFrame::MercatorMetersPerUnit(), 6.1149622628, 1e-9);
  double x = 0, y = 0;
  WorldFrame::ToMercator(kMarrakech, x, y);
  const auto one_tile_east = frame.GeoToWorld(WorldFrame::FromMercator(x + 611.4962262814, y));
  EXPECT_NEAR(one_tile_east.x, 100.0, 1e-6);
  EXPECT_NEAR(one_tile_east.z, 0.0, 1e-6);
  // x east, z north, y always on the ground.
  const auto north_east = frame.GeoToWorld({31.64, -7.97});
  EXPECT_GT(north_east.x, 0);
  EXPECT_GT(north_east.z, 0);
  EXPECT_EQ(north_east.y, 0.0);
}

TEST(WorldFrame, OneKilometreInMarrakechIsItsMercatorScaleInWorldUnits) {
  // 1 km on the ground at latitude 31.6295 is 1 km / cos(lat) in Mercator
  // metres (times 6378137 / 6371008.8 for the two radii): 1175.74 m, which
  // is 1175.74 / 6.11496 = 192.28 world units, about 1.92 tiles.
  const WorldFrame frame(kMarrakech);
  const double east_deg =
      1000.0 / (GeoMath::kEarthRadiusMeters * std::cos(kMarrakech.latitude * GeoMath::kPi / 180)) *
      180 / GeoMath::kPi;
  const double north_deg = 1000.0 / GeoMath::kEarthRadiusMeters * 180 / GeoMath::kPi;
  const LatLon east{kMarrakech.latitude, kMarrakech.longitude + east_deg};
  const LatLon north{kMarrakech.latitude + north_deg, kMarrakech.longitude};
  EXPECT_NEAR(GeoMath::HaversineMeters(kMarrakech, east), 1000.0, 0.01);
  EXPECT_NEAR(GeoMath::HaversineMeters(kMarrakech, north), 1000.0, 1e-6);

  const auto e = frame.GeoToWorld(east);
  EXPECT_NEAR(e.x, 192.278, 0.001);
  EXPECT_NEAR(e.z, 0.0, 1e-9);
  const auto n = frame.GeoToWorld(north);
  EXPECT_NEAR(n.x, 0.0, 1e-9);
  EXPECT_NEAR(n.z, 192.287, 0.001);  // the secant grows a little over the kilometre
}

TEST(WorldFrame, RoundTripsWithinAMillimetre) {
  const WorldFrame frame(kMarrakech);
  const std::vector<LatLon> points = {kMarrakech,         {31.625783, -7.989139}, {31.6, -8.05},
                                      {35.7595, -5.8340},  // Tanger, 470 km off
                                      {30.4278, -9.5981}, {-33.9, 18.4},          {84.9, 179.9}};
  for (const auto& p : points) {
    const LatLon back = frame.WorldToGeo(frame.GeoToWorld(p));
    EXPECT_LT(GeoMath::HaversineMeters(p, back), 0.001) << CoordinateText::Format(p);
  }
  // And from world positions, including ones the map root was panned to.
  for (const maps::WorldPoint w :
       {maps::WorldPoint{0, 0, 0}, {1234.5, 0, -987.25}, {-0.001, 0, 0.002}}) {
    const auto again = frame.GeoToWorld(frame.WorldToGeo(w));
    EXPECT_NEAR(again.x, w.x, 1e-6);
    EXPECT_NEAR(again.z, w.z, 1e-6);
  }
}

}  // namespace
