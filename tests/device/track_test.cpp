/*
 * Checks distances on the globe and the track built on them: points joined into a line that can be
 * sampled by metres walked. Tracks come from GPX or JSON text, either parsed directly or loaded
 * from a file, and parsing returns a track or an error with a kind and a message. The rejection
 * table pins the wording that tells a user where the input is wrong.
 */
#include "device/track.h"

#include <gtest/gtest.h>

#include <fstream>

#include "device/geo_distance.h"
#include "tests/support/temp_dir.h"

namespace {

using device::GeoDistance;
using device::Track;

TEST(GeoDistanceTest, UsesTheMeanEarthRadius) {
  // One degree along a meridian is R * pi / 180.
  EXPECT_NEAR(GeoDistance::Meters(0, 0, 1, 0), 111195.08, 0.01);
  // A point to itself must give zero, not NaN from rounding inside the trigonometry.
  EXPECT_NEAR(GeoDistance::Meters(31.6295, -7.9811, 31.6295, -7.9811), 0, 1e-9);
  // Casablanca to Marrakech, about 219 km as the crow flies.
  EXPECT_NEAR(GeoDistance::Meters(33.5731, -7.5898, 31.6295, -7.9811) / 1000, 218.7, 1.0);
  // Antipodes stay finite.
  EXPECT_NEAR(GeoDistance::Meters(0, 0, 0, 180), GeoDistance::kEarthRadiusMeters * 3.14159265358979,
              1);
}

TEST(TrackTest, AtWalksThePolylineByDistance) {
  // An L: 100 m north, then 50 m east.
  double north = 100 / 111195.08;
  // Points are latitude, longitude, altitude. Dividing metres by 111195.08 gives degrees; this
  // also holds for longitude here, since the track lies almost on the equator, where both degrees
  // have the same length.
  Track track({{0, 0, 10}, {north, 0, 20}, {north, 50 / 111195.08, 20}});
  EXPECT_NEAR(track.LengthMeters(), 150, 0.01);
  auto mid = track.At(50);
  EXPECT_NEAR(mid.latitude, north / 2, 1e-9);
  // Halfway along the first leg, the altitude is halfway from 10 to 20.
  EXPECT_NEAR(mid.altitude, 15, 1e-6);
  auto corner_on = track.At(125);
  // 125 m is the whole 100 m leg plus 25 m of the second, so the distance is measured from the
  // corner.
  EXPECT_NEAR(GeoDistance::Meters(north, 0, corner_on.latitude, corner_on.longitude), 25, 0.01);
  // Distances outside the track are clamped to its ends: -5 gives the first point and 1e6 the
  // last.
  EXPECT_EQ(track.At(-5).latitude, 0);
  EXPECT_NEAR(track.At(1e6).longitude, 50 / 111195.08, 1e-12);
}

TEST(TrackTest, ReadsGpxTrackPointsWithElevation) {
  // Packs in variations a reader must accept: a comment, CDATA containing angle brackets, single
  // quotes, attributes in either order, a leading plus sign, a self-closed point without
  // elevation, and blanks around a number.
  const char* gpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- exported -->
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <metadata><name><![CDATA[Médina <walk>]]></name></metadata>
  <wpt lat="1" lon="1"><name>ignored while there are track points</name></wpt>
  <trk><name>Walk</name>
    <trkseg>
      <trkpt lat="31.6295" lon="-7.9811"><ele>466.5</ele><time>2024-01-01T10:00:00Z</time></trkpt>
      <trkpt lon='-7.9800' lat='+31.6300'/>
    </trkseg>
    <trkseg><trkpt lat="31.6310" lon="-7.9790"><ele> 470 </ele></trkpt></trkseg>
  </trk>
</gpx>)";
  auto track = Track::FromGpx(gpx);
  ASSERT_TRUE(track.ok()) << track.Message();
  // Both segments are joined into one track, and the waypoint is left out.
  ASSERT_EQ(track->Points().size(), 3u);
  EXPECT_DOUBLE_EQ(track->Points()[0].altitude, 466.5);
  EXPECT_DOUBLE_EQ(track->Points()[1].latitude, 31.63);
  EXPECT_DOUBLE_EQ(track->Points()[1].longitude, -7.98);
  EXPECT_DOUBLE_EQ(track->Points()[2].altitude, 470);
}

TEST(TrackTest, GpxWithoutTrackPointsFallsBackToRouteThenWaypoints) {
  // Elements carry a namespace prefix here, so names must match without it. The waypoint comes
  // first in the text, yet the route wins.
  auto route = Track::FromGpx(
      R"(<gpx:gpx xmlns:gpx="x"><gpx:wpt lat="5" lon="5"/><gpx:rte><gpx:rtept lat="1" lon="2"/>)"
      R"(<gpx:rtept lat="3" lon="4"/></gpx:rte></gpx:gpx>)");
  ASSERT_TRUE(route.ok());
  ASSERT_EQ(route->Points().size(), 2u);
  EXPECT_EQ(route->Points()[1].longitude, 4);
  // Parse detects the format itself, and the blank space before the first tag must not mislead it.
  auto waypoints = Track::Parse("\n  <gpx><wpt lat=\"5\" lon=\"6\"></wpt></gpx>\n");
  ASSERT_TRUE(waypoints.ok());
  EXPECT_EQ(waypoints->Points()[0].latitude, 5);
}

struct BadInput {
  const char* name;
  const char* text;
  const char* message;  // part of the error
};

class TrackRejectsTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(TrackRejectsTest, WithAClearError) {
  auto parsed = Track::Parse(GetParam().text);
  EXPECT_FALSE(parsed.ok());
  const engine::Error& error = parsed.error();
  EXPECT_EQ(error.Kind(), "invalid-argument");
  EXPECT_NE(error.Message().find(GetParam().message), std::string::npos) << error.Message();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TrackRejectsTest,
    ::testing::Values(
        BadInput{"Mismatched", "<gpx>\n<trk>\n<trkpt lat=\"1\" lon=\"2\"></trk></trkpt></gpx>",
                 "GPX line 3: </trk> closes <trkpt>"},
        BadInput{"Unclosed", "<gpx><trk><trkpt lat=\"1\" lon=\"2\"/>", "<trk> is never closed"},
        BadInput{"NoLon", "<gpx><trkpt lat=\"1\"/></gpx>", "needs lat and lon"},
        BadInput{"BadNumber", "<gpx><trkpt lat=\"1,5\" lon=\"2\"/></gpx>", "bad latitude \"1,5\""},
        BadInput{"OutOfRange", "<gpx><trkpt lat=\"91\" lon=\"2\"/></gpx>", "out of range"},
        BadInput{"BadEle", "<gpx><trkpt lat=\"1\" lon=\"2\"><ele>high</ele></trkpt></gpx>",
                 "bad elevation \"high\""},
        BadInput{"NotGpx", "<kml><trkpt lat=\"1\" lon=\"2\"/></kml>", "not a GPX document"},
        BadInput{"NoPoints", "<gpx><trk/></gpx>", "no <trkpt>"},
        BadInput{"OpenComment", "<gpx><!-- never ends", "unterminated comment"},
        BadInput{"Unquoted", "<gpx><trkpt lat=1 lon=2/></gpx>", "not quoted"},
        BadInput{"Twice", "<gpx><trkpt lat=\"1\" lat=\"1\" lon=\"2\"/></gpx>", "given twice"},
        BadInput{"Nested",
                 "<gpx><trkpt lat=\"1\" lon=\"2\"><trkpt lat=\"1\" lon=\"2\"/></trkpt></gpx>",
                 "inside another point"},
        BadInput{"JsonSyntax", "[{\"lat\": 1, \"lon\": }]", "not valid JSON"},
        BadInput{"JsonMissing", "[{\"lat\": 1, \"lon\": 2}, {\"lat\": 3}]",
                 "point 1: needs numeric"},
        BadInput{"JsonText", "[{\"lat\": \"1\", \"lon\": 2}]", "point 0: needs numeric"},
        BadInput{"JsonEmpty", "[]", "no points"},
        BadInput{"JsonRange", "{\"points\": [{\"lat\": 0, \"lon\": 200}]}", "out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackTest, ReadsJsonListsAndFiles) {
  // A bare list with "alt" and, further down, an object with "points" and "ele": both shapes and
  // both altitude names are accepted, and altitude may be absent.
  auto list =
      Track::Parse(R"([{"lat": 31.6, "lon": -7.9, "alt": 450}, {"lat": 31.7, "lon": -7.8}])");
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list->Points()[0].altitude, 450);
  EXPECT_EQ(list->Points()[1].latitude, 31.7);

  testing_support::TempDir dir("track-test");
  auto path = dir.path() / "walk.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(path) << R"({"points": [{"lat": 1, "lon": 2, "ele": 3}]})";
  auto loaded = Track::Load(path);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded->Points()[0].altitude, 3);

  auto none = Track::Load(dir.path() / "none.gpx");
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.error().Kind(), "not-found");
  std::ofstream(dir.path() / "bad.gpx") << "<gpx>";
  auto bad = Track::Load(dir.path() / "bad.gpx");
  EXPECT_FALSE(bad.ok());
  // Load puts the file name in front of the parser's message, so the user learns both file and
  // line.
  EXPECT_NE(bad.Message().find("bad.gpx: GPX line 1"), std::string::npos) << bad.Message();
}

}  // namespace
