#include "maps/map_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "device/geo_distance.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "maps/street_grid.h"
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
  ASSERT_NE(copy.Ground(), nullptr);
  EXPECT_TRUE(copy.Ground()->transform().IsChildOf(copy.Root()))
      << "its own ground, not the original's";
  EXPECT_EQ(copy.Root().childCount(), 1);
}

// What the ground shows at a pixel: the street-grid colour it is nearest
// to, compared by hue so the renderer's lighting does not matter.
const char* GroundAt(const engine::RenderTexture& image, int x, int y) {
  const engine::Color c = image.GetPixel(x, y);
  auto normalised = [](const engine::Color& k) {
    const float m = std::max({k.r, k.g, k.b, 1e-6f});
    return Vector3(k.r / m, k.g / m, k.b / m);
  };
  const std::pair<const char*, engine::Color> kinds[] = {{"street", maps::StreetGrid::kStreet},
                                                         {"avenue", maps::StreetGrid::kAvenue},
                                                         {"block", maps::StreetGrid::kBlock},
                                                         {"park", maps::StreetGrid::kPark}};
  const char* best = "nothing";
  float best_distance = 0.05f;
  for (const auto& [name, colour] : kinds) {
    const float d = Vector3::Distance(normalised(c), normalised(colour));
    if (d < best_distance) best = name, best_distance = d;
  }
  return best;
}

// The ground is laid on the zoom-16 tile grid: an avenue on a tile's edge,
// streets between blocks, the parks where the grid puts them, seen from
// above at those places on the Earth, before and after panning (near and
// far beyond the first ground's reach).
TEST_F(MapViewTest, GroundShowsTheStreetGridAtItsPlacesOnTheEarth) {
  MapView& map = NewMap(kJemaaElFna);
  map.transform().SetLocalPosition({3, 0, -7});
  Step();
  ASSERT_NE(map.Ground(), nullptr);
  EXPECT_EQ(map.Root().GetChild(0), &map.Ground()->transform()) << "the root's first child";

  auto& eye = GameObject::Create("Eye");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.fieldOfView = 5;
  camera.backgroundColor = engine::Color::black;
  auto image = engine::RenderTexture::Create(16, 16);
  auto seen_at = [&](const LatLon& place) {
    eye.transform().SetPositionAndRotation(map.GeoToWorldPosition(place) + Vector3(0, 20, 0),
                                           Quaternion::Euler(90, 0, 0));
    engine::Renderer::RenderCamera(camera, image.get());
    return std::string(GroundAt(*image, 8, 8));
  };

  const maps::WorldFrame frame(kJemaaElFna);
  const double block = 100.0 / maps::StreetGrid::kBlocksPerTile;
  for (const LatLon& centre : {kJemaaElFna, LatLon{31.6400, -7.9700}, LatLon{31.9000, -7.5000}}) {
    map.UpdateMap(centre, 16);
    const maps::WorldPoint c = frame.GeoToWorld(centre);
    double x = 0, z = 0;
    maps::StreetGrid::TileCorner(frame, c.x, c.z, x, z);
    // The corner is a real zoom-16 tile corner, as tile servers number them.
    const LatLon corner = frame.WorldToGeo({x, 0, z});
    const double kPi = 3.14159265358979323846, lat = corner.latitude * kPi / 180;
    const double column = (corner.longitude + 180) / 360 * 65536;
    const double row = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / kPi) / 2 * 65536;
    EXPECT_NEAR(column, std::round(column), 1e-6) << corner.longitude;
    EXPECT_NEAR(row, std::round(row), 1e-6) << corner.latitude;
    EXPECT_LE(corner.latitude, centre.latitude) << "south-west of the centre";
    EXPECT_LE(corner.longitude, centre.longitude);
    auto place = [&](double bx, double bz) {
      return frame.WorldToGeo({x + bx * block, 0, z + bz * block});
    };
    const std::string where =
        "near " + std::to_string(centre.latitude) + ", " + std::to_string(centre.longitude);
    EXPECT_EQ(seen_at(place(0, 4.5)), "avenue") << where << ": the tile's west edge";
    EXPECT_EQ(seen_at(place(6.5, 8)), "avenue") << where << ": the tile's north edge";
    EXPECT_EQ(seen_at(place(4, 3.5)), "street") << where;
    EXPECT_EQ(seen_at(place(3.5, 3.5)), "block") << where;
    ASSERT_TRUE(maps::StreetGrid::IsPark(1, 2));
    EXPECT_EQ(seen_at(place(1.5, 2.5)), "park") << where;
    EXPECT_EQ(seen_at(place(-3.5, 4.5)), "block") << where << ": the next tile west";
  }

  map.drawGround = false;
  map.UpdateMap();
  EXPECT_EQ(map.Ground(), nullptr);
}

}  // namespace
