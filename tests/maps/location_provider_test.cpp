/*
 * Checks how device location providers share one simulated location service, and how the factory
 * picks or makes a provider. Adding a provider takes a claim on the service at once; stepping
 * frames then lets the service start up and deliver a fix, which the provider reports through
 * CurrentLocation. Disabling or destroying a provider gives its claim back, so the tests follow
 * ClaimCount along with the two flags in the reported location.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/device.h"
#include "device/location_service.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "maps/device_location_provider.h"
#include "maps/location_provider_factory.h"
#include "tests/support/phone_fixture.h"

namespace {

using engine::GameObject;
using maps::DeviceLocationProvider;
using maps::LocationProviderFactory;

constexpr double kLat = 31.6295, kLon = -7.9811;  // Marrakech
// Floats near 31.6 lie about 1.9e-6 degrees apart, so rounding stays well within this tolerance,
// which is about 1.1 m of latitude.
constexpr double kFloatDegrees = 1e-5;            // fixes are single precision

class LocationProviderTest : public testing_support::PhoneFixture {
 protected:
  device::DeviceSettings PhoneSettings() override {
    device::DeviceSettings settings;
    settings.hasStartPosition = true;
    settings.startLatitude = kLat;
    settings.startLongitude = kLon;
    // Half a second is 30 frames at the 60 per second these tests step, so Step(60) outlasts the
    // startup, while a check made right after creating a provider still sees it starting.
    settings.locationStartupSeconds = 0.5;
    return settings;
  }

  static device::LocationService& Service() { return Phone().Location(); }

  static DeviceLocationProvider& NewProvider(const std::string& name) {
    return GameObject::Create(name).AddComponent<DeviceLocationProvider>();
  }

  bool RunsAndUpdates(const DeviceLocationProvider& provider) {
    const maps::Location now = provider.CurrentLocation();
    return now.IsLocationServiceEnabled && now.IsLocationUpdated;
  }
};

// Two providers hold their own claims on the one service: one stopping, or
// another part of the game starting and stopping the service, never takes
// the service from the other.
TEST_F(LocationProviderTest, TwoProvidersShareTheServiceAndOneStoppingLeavesTheOther) {
  DeviceLocationProvider& a = NewProvider("A");
  DeviceLocationProvider& b = NewProvider("B");
  EXPECT_EQ(Service().ClaimCount(), 2);
  ASSERT_TRUE(RunUntil([&] { return RunsAndUpdates(a) && RunsAndUpdates(b); }, 60,
                       "both providers running"));
  EXPECT_NEAR(b.CurrentLocation().LatitudeLongitude.latitude, kLat, kFloatDegrees);
  EXPECT_NEAR(b.CurrentLocation().LatitudeLongitude.longitude, kLon, kFloatDegrees);

  // The goal is about 1.1 km away, some 111 seconds at this speed, so the walk is still going when
  // the test ends.
  Service().WalkTo(kLat + 0.01, kLon, 36);  // north at 10 m/s
  a.SetEnabled(false);
  EXPECT_EQ(Service().ClaimCount(), 1);
  const maps::Location a_stopped = a.CurrentLocation();
  EXPECT_FALSE(a_stopped.IsLocationServiceEnabled);
  EXPECT_FALSE(a_stopped.IsLocationUpdated);

  auto page = Service().Start(10, 10);  // another part of the game comes and goes
  Step(30);
  page.Stop();
  // Read after the page has stopped, so that later progress comes with B's claim alone. The 60
  // frames that follow cover about 10 m, or 9e-5 degrees, comfortably over the 5e-5 asked for
  // below.
  const double lat_before = b.CurrentLocation().LatitudeLongitude.latitude;
  Step(60);
  EXPECT_EQ(Service().Status(), device::LocationStatus::Running);
  EXPECT_TRUE(RunsAndUpdates(b));
  EXPECT_GT(b.CurrentLocation().LatitudeLongitude.latitude, lat_before + 5e-5)
      << "B still follows the walk";
  EXPECT_EQ(a.CurrentLocation().LatitudeLongitude, b.CurrentLocation().LatitudeLongitude)
      << "a stopped provider still reads the last fix";

  engine::Destroy(b.gameObject());
  Step();
  EXPECT_EQ(Service().ClaimCount(), 0);
  EXPECT_EQ(Service().Status(), device::LocationStatus::Stopped);
}

struct FlagCase {
  const char* name;
  bool running_before;  // the service already runs with a fix when the provider starts
  bool user_enabled;
  bool enabled, updated;  // what the provider reports once the service had time to start
};

class ProviderFlags : public LocationProviderTest,
                      public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ProviderFlags, EnabledWhileItsServiceRunsUpdatedOnceAFixArrived) {
  const FlagCase& c = GetParam();
  // Declared outside the block below so that the earlier claim still exists when the provider
  // starts.
  device::LocationClaim other;
  if (c.running_before) {
    other = Service().Start(5, 5);
    Step(60);
    ASSERT_TRUE(Service().HasFix());
  }
  // Switched after the earlier claim, if there is one, and before the provider exists. In the last
  // row the service therefore already has a fix when location goes off, and the provider must
  // still report neither flag.
  Service().SetEnabledByUser(c.user_enabled);
  DeviceLocationProvider& provider = NewProvider("Provider");
  if (!c.running_before) {
    const maps::Location starting = provider.CurrentLocation();
    EXPECT_FALSE(starting.IsLocationServiceEnabled) << c.name << ": still starting up";
    EXPECT_FALSE(starting.IsLocationUpdated) << c.name;
  }
  Step(60);  // the device does not move: no new fix while the service runs on
  const maps::Location now = provider.CurrentLocation();
  EXPECT_EQ(now.IsLocationServiceEnabled, c.enabled) << c.name;
  EXPECT_EQ(now.IsLocationUpdated, c.updated) << c.name;
  if (c.updated) {
    EXPECT_NEAR(now.LatitudeLongitude.latitude, kLat, kFloatDegrees) << c.name;
    EXPECT_EQ(now.Accuracy, 5.0f) << c.name;
    EXPECT_GT(now.Timestamp, 0) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProviderFlags,
    ::testing::Values(FlagCase{"first claim", false, true, true, true},
                      FlagCase{"joins a running service", true, true, true, true},
                      FlagCase{"location off", false, false, false, false},
                      FlagCase{"location switched off while running", true, false, false, false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "first claim" becomes
      // first_claim. The names must stay distinct after this replacement.
      std::string name = info.param.name;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(LocationProviderTest, AFixFromAnEarlierRunIsReadButNotCountedAsUpdated) {
  auto earlier = Service().Start(5, 5);
  Step(60);
  earlier.Stop();
  // Set after the earlier run has ended, so it is the provider's start that takes 2 seconds. The
  // old fix is still readable then, but 60 frames are only half of the startup, so neither flag
  // may be set yet.
  Service().SetStartup(2.0, false);
  DeviceLocationProvider& provider = NewProvider("Provider");
  Step(60);  // one second: still starting up
  maps::Location now = provider.CurrentLocation();
  EXPECT_NEAR(now.LatitudeLongitude.latitude, kLat, kFloatDegrees);
  EXPECT_FALSE(now.IsLocationServiceEnabled);
  EXPECT_FALSE(now.IsLocationUpdated);
  EXPECT_TRUE(RunUntil([&] { return RunsAndUpdates(provider); }, 90, "the provider's own fix"));
}

TEST_F(LocationProviderTest, ACopiedProviderHoldsAClaimOfItsOwn) {
  DeviceLocationProvider& original = NewProvider("Provider");
  auto& copy = *engine::Instantiate(original.gameObject()).GetComponent<DeviceLocationProvider>();
  EXPECT_EQ(Service().ClaimCount(), 2);
  // Were the claim shared with the original, disabling the copy would stop the original too; the
  // count going from 2 to 1 shows each had its own.
  copy.SetEnabled(false);
  EXPECT_EQ(Service().ClaimCount(), 1);
  EXPECT_TRUE(original.IsRunning());
  EXPECT_TRUE(RunUntil([&] { return RunsAndUpdates(original); }, 60, "the original running"));
}

TEST_F(LocationProviderTest, FactoryGivesTheWiredProviderOrMakesOneOnItsObject) {
  auto& wired = GameObject::Create("Factory (wired)").AddComponent<LocationProviderFactory>();
  DeviceLocationProvider& elsewhere = NewProvider("Device provider");
  wired.deviceLocationProvider = &elsewhere;
  EXPECT_EQ(wired.DefaultLocationProvider(), &elsewhere);

  auto& with_child = GameObject::Create("Factory (child)").AddComponent<LocationProviderFactory>();
  auto& child = GameObject::Create("Child");
  child.transform().SetParent(&with_child.transform());
  auto& child_provider = child.AddComponent<DeviceLocationProvider>();
  EXPECT_EQ(with_child.DeviceProvider(), &child_provider);

  auto& bare = GameObject::Create("Factory (bare)").AddComponent<LocationProviderFactory>();
  DeviceLocationProvider* made = bare.DeviceProvider();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&made->gameObject(), &bare.gameObject());
  EXPECT_EQ(bare.DefaultLocationProvider(), made) << "asked again, the same provider";
  EXPECT_TRUE(made->IsRunning());
  // One claim each for elsewhere, child_provider and made. A fourth would mean a factory had made
  // a provider although it was wired to one or had one on a child.
  EXPECT_EQ(Service().ClaimCount(), 3);

  bare.defaultLocationProvider = &elsewhere;
  EXPECT_EQ(bare.DefaultLocationProvider(), &elsewhere);
  EXPECT_EQ(bare.DeviceProvider(), made);
}

TEST_F(LocationProviderTest, InstanceIsTheFirstFactoryWhileItLives) {
  EXPECT_EQ(LocationProviderFactory::Instance(), nullptr);
  auto& first = GameObject::Create("First").AddComponent<LocationProviderFactory>();
  auto& second = GameObject::Create("Second").AddComponent<LocationProviderFactory>();
  EXPECT_EQ(LocationProviderFactory::Instance(), &first);
  // Losing the first factory hands Instance to the one still alive instead of leaving it null.
  engine::Destroy(first.gameObject());
  Step();
  EXPECT_EQ(LocationProviderFactory::Instance(), &second);
}

}  // namespace
