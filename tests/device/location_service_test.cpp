#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "device/geo_distance.h"
#include "tests/device/device_fixture.h"

namespace {

using device::GeoDistance;
using device::LocationClaim;
using device::LocationStatus;
using device::Track;
using device::TrackPoint;

constexpr double kLat = 31.6295, kLon = -7.9811;  // Marrakech
constexpr double kMetersPerDegree = GeoDistance::kEarthRadiusMeters * 3.14159265358979323846 / 180;
// Fixes are single precision: near 31.6 degrees a latitude is rounded to
// about 0.1 m, so two fixes measured against each other are within 0.25 m.
constexpr double kFloatMeters = 0.25;

// `meters` due north of the start, in a straight line.
Track NorthTrack(double meters, double ele0 = 0, double ele1 = 0) {
  return Track({{kLat, kLon, ele0}, {kLat + meters / kMetersPerDegree, kLon, ele1}});
}

double FromStart(const device::LocationFix& fix) {
  return GeoDistance::Meters(kLat, kLon, fix.latitude, fix.longitude);
}

class LocationTest : public DeviceTest {
 protected:
  device::LocationService& Location(double startup = 0, bool fails = false, bool enabled = true) {
    device::DeviceSettings s;
    s.locationStartupSeconds = startup;
    s.locationFails = fails;
    s.locationEnabledByUser = enabled;
    s.hasStartPosition = true;
    s.startLatitude = kLat;
    s.startLongitude = kLon;
    return Open(s).Location();
  }
};

struct ReleaseOrder {
  const char* name;
  std::vector<int> stops;  // claim indexes, in order; repeats are second stops
};

class LocationReleaseTest : public LocationTest,
                            public ::testing::WithParamInterface<ReleaseOrder> {};

// Three parts of the game share the service; each stop releases only its
// own claim, and the service stops with the last one.
TEST_P(LocationReleaseTest, ServiceRunsUntilTheLastClaimIsReleased) {
  auto& location = Location();
  location.Walk(NorthTrack(1000), 36);  // 10 m/s
  std::vector<LocationClaim> claims{location.Start(5, 5), location.Start(10, 10),
                                    location.Start(1, 0.5f)};
  Step();
  ASSERT_EQ(location.Status(), LocationStatus::Running);

  std::vector<bool> released(claims.size(), false);
  for (int index : GetParam().stops) {
    claims[index].Stop();
    released[index] = true;
    int left = static_cast<int>(std::count(released.begin(), released.end(), false));
    EXPECT_EQ(location.ClaimCount(), left);
    EXPECT_FALSE(claims[index].Active());
    long fixes = location.FixCount();
    Steps(3, 1.0f);  // 10 m a frame: past every claim's distance
    if (left > 0) {
      EXPECT_EQ(location.Status(), LocationStatus::Running);
      EXPECT_GT(location.FixCount(), fixes) << "the remaining claims still get fixes";
    } else {
      EXPECT_EQ(location.Status(), LocationStatus::Stopped);
      EXPECT_EQ(location.FixCount(), fixes) << "a stopped service reports nothing";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, LocationReleaseTest,
                         ::testing::Values(ReleaseOrder{"InOrder", {0, 1, 2}},
                                           ReleaseOrder{"Reverse", {2, 1, 0}},
                                           ReleaseOrder{"StopTwice", {1, 1, 0, 0, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationTest, AStaleClaimCannotStopALaterStart) {
  auto& location = Location();
  LocationClaim old = location.Start();
  LocationClaim copy = old;
  old.Stop();
  EXPECT_EQ(location.Status(), LocationStatus::Stopped);
  LocationClaim fresh = location.Start();
  copy.Stop();
  old.Stop();
  EXPECT_TRUE(fresh.Active());
  EXPECT_EQ(location.ClaimCount(), 1);
  EXPECT_EQ(location.Status(), LocationStatus::Initializing);
}

struct Startup {
  const char* name;
  double seconds;
  bool fails;
  bool enabled;
  LocationStatus atStart;
  int framesBefore;  // 0.25 s frames still initialising
  LocationStatus after;
};

class LocationStartupTest : public LocationTest, public ::testing::WithParamInterface<Startup> {};

TEST_P(LocationStartupTest, StartsUpAfterItsTime) {
  const auto& c = GetParam();
  auto& location = Location(c.seconds, c.fails, c.enabled);
  EXPECT_EQ(location.Status(), LocationStatus::Stopped);
  location.Start(5, 5);
  EXPECT_EQ(location.Status(), c.atStart);
  for (int i = 0; i < c.framesBefore; ++i) {
    Step(0.25f);
    EXPECT_EQ(location.Status(), LocationStatus::Initializing) << "frame " << i;
  }
  Step(0.25f);
  EXPECT_EQ(location.Status(), c.after);
  EXPECT_EQ(location.HasFix(), c.after == LocationStatus::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocationStartupTest,
    ::testing::Values(
        Startup{"OneSecond", 1.0, false, true, LocationStatus::Initializing, 3,
                LocationStatus::Running},
        Startup{"Fails", 1.0, true, true, LocationStatus::Initializing, 3, LocationStatus::Failed},
        Startup{"AtOnce", 0, false, true, LocationStatus::Initializing, 0, LocationStatus::Running},
        Startup{"OffByUser", 1.0, false, false, LocationStatus::Failed, 0, LocationStatus::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationTest, SwitchingLocationOffFailsTheServiceAndOnStartsItAgain) {
  auto& location = Location(0.5);
  location.Start();
  Steps(2, 0.25f);
  ASSERT_EQ(location.Status(), LocationStatus::Running);
  location.SetEnabledByUser(false);
  EXPECT_FALSE(location.IsEnabledByUser());
  EXPECT_EQ(location.Status(), LocationStatus::Failed);
  location.SetEnabledByUser(true);
  EXPECT_EQ(location.Status(), LocationStatus::Initializing);
  Steps(2, 0.25f);
  EXPECT_EQ(location.Status(), LocationStatus::Running);
}

struct Replay {
  const char* name;
  float updateDistance;
};

class LocationReplayTest : public LocationTest, public ::testing::WithParamInterface<Replay> {};

// Walking 100 m at 3.6 km/h in 0.4 s frames: fixes are at least the update
// distance apart, and the device is never that far from its last fix
// without a new one.
TEST_P(LocationReplayTest, FixesFollowTheUpdateDistance) {
  const float d = GetParam().updateDistance;
  auto& location = Location();
  location.Walk(NorthTrack(100), 3.6);
  location.Start(5, d);
  std::vector<double> fixes;
  for (int frame = 0; frame < 300; ++frame) {
    long before = location.FixCount();
    Step(0.4f);
    if (location.FixCount() != before) fixes.push_back(FromStart(location.LastFix()));
    auto here = *location.Position();
    auto fix = location.LastFix();
    ASSERT_LT(GeoDistance::Meters(fix.latitude, fix.longitude, here.latitude, here.longitude),
              d + kFloatMeters)
        << "frame " << frame;
  }
  ASSERT_FALSE(fixes.empty());
  EXPECT_NEAR(fixes.front(), 0.4, kFloatMeters) << "the first fix is where the device is";
  for (size_t i = 1; i < fixes.size(); ++i)
    EXPECT_GE(fixes[i] - fixes[i - 1], d - kFloatMeters) << "fix " << i;
  EXPECT_NEAR(fixes.back(), 100, d + 0.5);
  EXPECT_GE(static_cast<double>(fixes.size()), std::floor(99.6 / std::max(d, 0.4f)));
  EXPECT_LE(static_cast<double>(fixes.size()), std::floor(99.6 / std::max(d, 0.4f)) + 2);
  EXPECT_FALSE(location.IsWalking());
}

INSTANTIATE_TEST_SUITE_P(Distances, LocationReplayTest,
                         ::testing::Values(Replay{"Ten", 10}, Replay{"TwentyFive", 25},
                                           Replay{"EveryMove", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationTest, TheFinestClaimSetsTheUpdateDistance) {
  auto& location = Location();
  location.Walk(NorthTrack(200), 36);  // 1 m per 0.1 s frame
  LocationClaim coarse = location.Start(10, 20);
  LocationClaim fine = location.Start(1, 5);
  auto spacing = [&](int frames) {
    std::vector<double> at;
    for (int i = 0; i < frames; ++i) {
      long before = location.FixCount();
      Step();
      if (location.FixCount() != before) at.push_back(FromStart(location.LastFix()));
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
    return gaps;
  };
  for (double gap : spacing(50)) EXPECT_NEAR(gap, 5.5, 0.5 + kFloatMeters);
  fine.Stop();
  auto gaps = spacing(100);
  ASSERT_GE(gaps.size(), 3u);
  for (double gap : gaps) EXPECT_NEAR(gap, 20.5, 0.5 + kFloatMeters);
  EXPECT_TRUE(coarse.Active());
}

TEST_F(LocationTest, TheWalkGoesOnWhileTheServiceIsStopped) {
  auto& location = Location();
  location.Walk(NorthTrack(100), 36);
  LocationClaim claim = location.Start(1, 1);
  Steps(20);  // 20 m
  claim.Stop();
  auto stopped_at = location.LastFix();
  Steps(30);  // 30 m more, unseen
  EXPECT_EQ(location.LastFix().latitude, stopped_at.latitude) << "the last fix stays readable";
  location.Start(1, 1);
  Step();
  EXPECT_NEAR(FromStart(location.LastFix()), 51, kFloatMeters);
}

TEST_F(LocationTest, AFixCarriesAltitudeAccuracyAndTheDeviceTime) {
  device::Clock::Set(device::Clock::TimePoint(std::chrono::seconds(1'800'000'000)));
  auto& location = Location();
  location.Walk(NorthTrack(100, 100, 200), 36);
  location.Start(1, 1);
  Steps(50);  // 49 m along after the first frame's fix at 1 m
  auto fix = location.LastFix();
  EXPECT_NEAR(FromStart(fix), 50, kFloatMeters);
  EXPECT_NEAR(fix.altitude, 150, 0.5);
  EXPECT_FLOAT_EQ(fix.horizontalAccuracy, 5.0f);
  EXPECT_NEAR(fix.timestamp, 1'800'000'000 + 5.0, 1e-3);
  // Single precision, as the phone reports it.
  EXPECT_EQ(fix.latitude, static_cast<float>(location.Position()->latitude));
}

TEST_F(LocationTest, WalkToGoesStraightThereAtTheSpeedAndStops) {
  auto& location = Location();
  double target = kLat + 50 / kMetersPerDegree;
  location.WalkTo(target, kLon, 18);  // 5 m/s
  Steps(5);                           // 0.5 s
  EXPECT_NEAR(GeoDistance::Meters(kLat, kLon, location.Position()->latitude, kLon), 2.5, 0.01);
  EXPECT_TRUE(location.IsWalking());
  Steps(200);
  EXPECT_FALSE(location.IsWalking());
  EXPECT_NEAR(location.Position()->latitude, target, 1e-9);
}

TEST_F(LocationTest, WithoutAPositionTheServiceRunsWithoutAFix) {
  auto& location = Open().Location();
  device::Device::Instance().Location().SetStartup(0, false);
  location.Start();
  Steps(3);
  EXPECT_EQ(location.Status(), LocationStatus::Running);
  EXPECT_FALSE(location.HasFix());
  location.SetPosition(kLat, kLon, 400);
  Step();
  EXPECT_TRUE(location.HasFix());
  EXPECT_EQ(location.LastFix().altitude, 400);
}

}  // namespace
