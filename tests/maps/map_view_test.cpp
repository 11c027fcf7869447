#include "maps/map_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "device/geo_distance.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "maps/world_frame.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using maps::LatLon;
using maps::MapView;

constexpr LatLon kJemaaElFna{31.625825, -7.989161};

double MetersBetween(const LatLon& a, const LatLon& b) {
  return device::GeoDistance::Meters(a.latitude, a.longitude, b.latitude, b.longitude);
}

// The world units of one metre on the ground at a latitude.
double UnitsPerMeter(double latitude) {
  return 1.0 / (maps::WorldFrame::MercatorMetersPerUnit() *
                std::cos(latitude * 3.14159265358979323846 / 180));
}

class MapViewTest : public testing_support::GameFixture {
 protected:
  MapView& NewMap(const LatLon& centre, float zoom = 16, const std::string& name = "Map") {
    auto& object = GameObject::Create(name);
    auto& map = object.AddComponent<MapView>();
    map.SetCenterLatitudeLongitude(centre);
    map.SetZoom(zoom);
    return map;
  }
};

struct Placement {
  const char* name;
  Vector3 position;  // of the map object, as the scene placed it
  Vector3 euler;     // its rotation
  Vector3 scale;     // its scale
  LatLon pan_to;     // the centre panned to after start (the start centre: no pan)
};

void PrintTo(const Placement& p, std::ostream* os) {
  *os << p.name;
}

class MapViewRoundTrip : public MapViewTest, public ::testing::WithParamInterface<Placement> {};

// Geo -> world -> geo, and world -> geo -> world, through the root as the
// scene placed it and as panning moved it, for places around the centre.
TEST_P(MapViewRoundTrip, ConversionsRoundTripWithinAMillimetre) {
  const Placement& p = GetParam();
  MapView& map = NewMap(kJemaaElFna);
  map.transform().SetLocalPosition(p.position);
  map.transform().SetLocalEulerAngles(p.euler);
  map.transform().SetLocalScale(p.scale);
  Step();
  map.UpdateMap(p.pan_to, 16);
  EXPECT_LT(Vector3::Distance(map.GeoToWorldPosition(p.pan_to), p.position), 1e-3)
      << p.name << ": the centre is shown where the scene placed the map";

  const std::vector<LatLon> places = {kJemaaElFna,
                                      {31.6340, -7.9780},  // ~1.4 km north-east
                                      {31.5800, -8.0400},  // ~7 km south-west
                                      p.pan_to};
  const double unit_m = 1.0 / UnitsPerMeter(kJemaaElFna.latitude);
  for (const LatLon& place : places) {
    const Vector3 world = map.GeoToWorldPosition(place);
    const LatLon back = map.WorldToGeoPosition(world);
    EXPECT_LT(MetersBetween(place, back), 1e-3)
        << p.name << ": " << place.latitude << ", " << place.longitude;
    const Vector3 again = map.GeoToWorldPosition(back);
    EXPECT_LT(Vector3::Distance(world, again) * unit_m * p.scale.x, 1e-3) << p.name;
    EXPECT_NEAR(map.transform().InverseTransformPoint(world).y, 0, 1e-4)
        << p.name << ": flat ground";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, MapViewRoundTrip,
    ::testing::Values(Placement{"at the origin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, kJemaaElFna},
                      Placement{"panned 3 km", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {31.6500, -7.9700}},
                      Placement{"moved, turned and scaled, then panned",
                                {12, 3, -40},
                                {0, 30, 0},
                                {0.5f, 0.5f, 0.5f},
                                {31.6100, -8.0000}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(MapViewTest, HundredUnitsPerZoom16TileWhateverTheZoomShown) {
  // One zoom-16 tile east of the centre, on the equator of longitudes.
  const double tile_degrees = 360.0 / 65536;
  for (float zoom : {16.0f, 12.0f, 19.5f}) {
    MapView& map = NewMap({0, 10}, zoom, "Map " + std::to_string(zoom));
    Step();
    const Vector3 east = map.GeoToWorldPosition({0, 10 + tile_degrees});
    EXPECT_NEAR(east.x, 100, 1e-3) << "zoom " << zoom;
    EXPECT_NEAR(east.z, 0, 1e-3) << "zoom " << zoom;
    EXPECT_GT(map.GeoToWorldPosition({0.01, 10}).z, 0) << "north is +z";
    map.UpdateMap({0, 10}, 3);
    EXPECT_NEAR(map.GeoToWorldPosition({0, 10 + tile_degrees}).x, 100, 1e-3)
        << "zooming moves nothing";
    EXPECT_EQ(map.Zoom(), 3);
  }
}

TEST_F(MapViewTest, PanningMovesTheRootAndItsPointsKeepTheirPlaces) {
  MapView& map = NewMap(kJemaaElFna);
  map.transform().SetLocalPosition({5, 0, 5});  // where the scene shows the centre
  Step();
  const LatLon koutoubia{31.6237, -7.9936};
  auto& point = GameObject::Create("POI");
  point.transform().SetParent(&map.Root(), false);
  point.transform().SetPosition(map.GeoToWorldPosition(koutoubia));
  const Vector3 local_before = point.transform().localPosition();

  map.UpdateMap(koutoubia, 16);
  // The new centre is shown where the scene placed the map; the point moved
  // with the root and still sits on its place.
  EXPECT_LT(Vector3::Distance(map.GeoToWorldPosition(koutoubia), {5, 0, 5}), 1e-3);
  EXPECT_LT(Vector3::Distance(point.transform().position(), {5, 0, 5}), 1e-3);
  EXPECT_EQ(point.transform().localPosition(), local_before);
  EXPECT_LT(MetersBetween(map.WorldToGeoPosition(point.transform().position()), koutoubia), 1e-3);
  EXPECT_EQ(map.Origin(), kJemaaElFna) << "the frame keeps the start centre";
  EXPECT_EQ(map.CenterLatitudeLongitude(), koutoubia);

  // Panning back returns the root to where the scene put it.
  map.UpdateMap(kJemaaElFna, 16);
  EXPECT_LT(Vector3::Distance(map.transform().localPosition(), {5, 0, 5}), 1e-4);

  // A pan keeps a move the scene made to the map object meanwhile.
  map.transform().SetLocalPosition(map.transform().localPosition() + Vector3(0, 2, 0));
  map.SetCenterLatitudeLongitude(koutoubia);
  EXPECT_LT(Vector3::Distance(map.transform().localPosition(), {5, 2, 5}), 1e-4)
      << "setting the centre alone moves nothing";
  map.UpdateMap();
  EXPECT_LT(Vector3::Distance(map.GeoToWorldPosition(koutoubia), {5, 2, 5}), 1e-3);
}

TEST_F(MapViewTest, InitialisedOnceAtStartAndLateListenersRunAtOnce) {
  MapView& map = NewMap(kJemaaElFna);
  std::vector<std::string> calls;
  map.OnInitialized([&] { calls.push_back("early"); });
  EXPECT_FALSE(map.IsInitialized());
  EXPECT_TRUE(calls.empty()) << "nothing runs before the map starts";

  Step();
  EXPECT_TRUE(map.IsInitialized());
  EXPECT_EQ(calls, std::vector<std::string>{"early"});

  EXPECT_EQ(map.OnInitialized([&] { calls.push_back("late"); }), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"})) << "a late listener runs at once";

  Step(5);
  map.UpdateMap({31.63, -7.99}, 15);
  map.UpdateMap();
  EXPECT_EQ(calls.size(), 2u) << "updates and later frames raise nothing";
}

TEST_F(MapViewTest, StartFixesTheFrameAtTheCentreSetBeforeIt) {
  MapView& map = NewMap({0, 0});
  map.UpdateMap(kJemaaElFna, 14);           // before Start, as a scene or a loader may do
  map.SetCenterLatitudeLongitude({95, 0});  // refused
  Step();
  EXPECT_EQ(map.Origin(), kJemaaElFna);
  EXPECT_EQ(map.CenterLatitudeLongitude(), kJemaaElFna);
  EXPECT_LT(map.GeoToWorldPosition(kJemaaElFna).magnitude(), 1e-4);
  EXPECT_EQ(log_.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{
                "Map centre out of range: 95, 0; the map keeps 31.625825, -7.989161"});
}

TEST_F(MapViewTest, ACopyStartsAnewWithTheWiredListenersOnly) {
  MapView& map = NewMap(kJemaaElFna);
  int runtime_calls = 0;
  map.OnInitialized([&] { ++runtime_calls; });
  Step();
  map.UpdateMap({31.64, -7.97}, 16);

  MapView& copy = *engine::Instantiate(map.gameObject()).GetComponent<MapView>();
  EXPECT_FALSE(copy.IsInitialized());
  Step();
  EXPECT_TRUE(copy.IsInitialized());
  EXPECT_EQ(runtime_calls, 1) << "run-time listeners are not copied";
  EXPECT_EQ(copy.Origin(), (LatLon{31.64, -7.97})) << "the copy's frame starts at its own centre";
}

}  // namespace
