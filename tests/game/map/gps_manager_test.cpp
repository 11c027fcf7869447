/*
 * Follows a GPSManager from the start of the location service to the coordinates it publishes, and
 * the debug panel that can replace its debug pair. The fixture's simulated service supplies the
 * status and fixes, and the tests advance game time frame by frame. The claim count shows how many
 * holders keep the service running, so it reveals whether a manager started it and let go of it.
 * Start-up outcomes are read from the captured log, where a successful start leaves nothing.
 */
#include "game/map/gps_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "device/culture.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "game/map/gps_debug_ui.h"
#include "tests/game/map/location_fixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using game::GPSManager;

// Coordinates are compared as floats, and between 32 and 64 neighbouring floats lie about 4e-6
// apart. The tolerance covers that rounding, yet is a hundred times smaller than the 0.001 degree
// moves made below.
constexpr float kFloatDegrees = 1e-5f;

class GPSManagerTest : public testing_support::LocationFixture {
 protected:
  GPSManager& NewManager(bool debug = false, const std::string& name = "GPSManager") {
    auto& gps = GameObject::Create(name).AddComponent<GPSManager>();
    // The flag is set once AddComponent has returned, so it can only affect start-up work done
    // later, when frames are stepped.
    gps.debugMode = debug;
    return gps;
  }
};

TEST_F(GPSManagerTest, InDebugModeTheServiceNeverStartsAndTheDebugPairIsReported) {
  GPSManager& gps = NewManager(true);
  // This is longer than the 90 frames other tests allow for the service to come up, so a start
  // that was merely slow would show.
  Step(120);
  EXPECT_EQ(Service().ClaimCount(), 0);
  EXPECT_EQ(Service().Status(), device::LocationStatus::Stopped);
  EXPECT_FLOAT_EQ(gps.latitude, 37.7749f);
  EXPECT_FLOAT_EQ(gps.longitude, -122.4194f);
}

TEST_F(GPSManagerTest, WhileTheServiceRunsThePairFollowsTheFixAndThenKeepsItsLastValue) {
  GPSManager& gps = NewManager();
  ASSERT_TRUE(RunUntil([&] { return Service().Status() == device::LocationStatus::Running; }, 90,
                       "the service running"));
  EXPECT_EQ(Service().ClaimCount(), 1);
  EXPECT_EQ(Service().LastFix().horizontalAccuracy, 5.0f);
  // The wait ends as soon as the service runs; one more frame lets the manager copy the fix.
  Step();
  EXPECT_NEAR(gps.latitude, kLat, kFloatDegrees);
  EXPECT_NEAR(gps.longitude, kLon, kFloatDegrees);

  Service().SetPosition(kLat + 0.001, kLon);
  Step(2);
  EXPECT_NEAR(gps.latitude, kLat + 0.001, kFloatDegrees);
  Service().SetEnabledByUser(false);  // the service fails and stops reporting
  Step();
  // The phone moves on after the service has failed. The pair must stay at the +0.001 position and
  // neither follow to +0.002 nor fall back to zero.
  Service().SetPosition(kLat + 0.002, kLon);
  Step(30);
  EXPECT_NEAR(gps.latitude, kLat + 0.001, kFloatDegrees);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log_.Texts().empty()) << log_.Texts().front();
}

struct StartupCase {
  const char* name;
  bool enabledByUser;
  double startupSeconds;
  bool fails;
  const char* line;  // logged at the end of the start-up; empty: nothing
  double loggedAt;   // seconds of game time, roughly
};

class GPSManagerStartup : public GPSManagerTest, public testing::WithParamInterface<StartupCase> {};

TEST_P(GPSManagerStartup, TheStartUpEndsWithItsLine) {
  const StartupCase c = GetParam();
  Service().SetEnabledByUser(c.enabledByUser);
  Service().SetStartup(c.startupSeconds, c.fails);
  NewManager();
  // At 60 frames a second this allows 25 seconds, enough for the latest expected line at 20. The
  // result is not checked, because the successful case logs nothing and uses up the whole limit.
  engine().RunUntil([&] { return !log_.Texts().empty(); }, 60 * 25, kDt);
  if (*c.line == '\0') {
    EXPECT_TRUE(log_.Texts().empty()) << log_.Texts().front();
    return;
  }
  // The full list is compared, so a second line logged by the same frame would fail too.
  EXPECT_EQ(log_.Texts(), std::vector<std::string>{c.line});
  EXPECT_TRUE(log_.Contains(LogLevel::Info, c.line));
  EXPECT_NEAR(engine::Time::time(), c.loggedAt, 0.1);
}

// "Fails" breaks at 2.5 seconds but is expected in the log at 3, which fits a status looked at
// once a second. "NeverReady" would need 60 seconds, so the manager gives up first, at 20.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, GPSManagerStartup,
    testing::Values(StartupCase{"Runs", true, 1, false, "", 0},
                    StartupCase{"SwitchedOff", false, 1, false, "GPS not enabled by user", 0},
                    StartupCase{"Fails", true, 2.5, true, "Unable to determine device location", 3},
                    StartupCase{"NeverReady", true, 60, false,
                                "Unable to determine device location", 20}),
    [](const testing::TestParamInfo<StartupCase>& info) { return info.param.name; });

// Every copy survives scene changes and runs; the first stays Instance.
TEST_F(GPSManagerTest, EveryCopySurvivesSceneChangesAndTheFirstIsInstance) {
  GPSManager& first = NewManager(false, "First");
  GPSManager& second = NewManager(false, "Second");
  Step(90);
  EXPECT_EQ(GPSManager::Instance.get(), &first);
  for (GPSManager* gps : {&first, &second}) {
    EXPECT_EQ(gps->gameObject().scene().name(), "DontDestroyOnLoad") << gps->name();
    EXPECT_NEAR(gps->latitude, kLat, kFloatDegrees) << gps->name();
  }
  // Each copy holds a claim of its own, so the service keeps running for the second when the first
  // is destroyed.
  EXPECT_EQ(Service().ClaimCount(), 2);
  engine::Destroy(first.gameObject());
  Step();
  EXPECT_EQ(Service().ClaimCount(), 1) << "a copy that goes releases its own claim only";
}

struct DebugEntry {
  const char* name;
  const char* culture;
  bool debugMode;
  const char* latText;
  const char* lonText;
  bool applied;
  const char* line;  // empty: nothing logged
};

class GPSDebugPanel : public GPSManagerTest, public testing::WithParamInterface<DebugEntry> {
 protected:
  engine::InputField& Field(const std::string& name) {
    return GameObject::CreateWith<engine::RectTransform>(name).AddComponent<engine::InputField>();
  }
};

TEST_P(GPSDebugPanel, ApplyTakesTheTypedPairInDebugModeOnly) {
  const DebugEntry c = GetParam();
  // The culture decides how typed text is read: under fr-FR "33,5" means 33.5. The log line keeps
  // the decimal point in both cultures.
  ASSERT_TRUE(device::Culture::SetCurrent(c.culture));
  GPSManager& gps = NewManager(c.debugMode);
  auto& panel = GameObject::Create("GPSDebugPanel").AddComponent<game::GPSDebugUI>();
  panel.latInput = Field("Latitude");
  panel.lonInput = Field("Longitude");
  panel.applyButton =
      GameObject::CreateWith<engine::RectTransform>("Apply").AddComponent<engine::Button>();
  // The manager's start-up has to be over and the button connected before the click. Clearing the
  // log afterwards leaves only lines caused by Apply.
  Step(90);
  log_.Clear();
  panel.latInput->SetText(c.latText);
  panel.lonInput->SetText(c.lonText);
  panel.applyButton->onClick.Invoke();
  Step();

  // When the entry is refused, the debug pair must still hold the manager's defaults.
  const float lat = c.applied ? 33.5f : 37.7749f;
  const float lon = c.applied ? -7.6f : -122.4194f;
  EXPECT_FLOAT_EQ(gps.debugLatitude, lat);
  EXPECT_FLOAT_EQ(gps.debugLongitude, lon);
  // Outside debug mode the published latitude comes from the service's fix, so only the debug
  // fields can be compared there.
  if (c.debugMode) {
    EXPECT_FLOAT_EQ(gps.latitude, lat);
  }
  if (*c.line == '\0') {
    EXPECT_TRUE(log_.Texts().empty()) << log_.Texts().front();
  } else {
    EXPECT_EQ(log_.Texts(), std::vector<std::string>{c.line});
  }
}

// The pair is taken whole or not at all: with "33.5" and an empty longitude, the valid latitude is
// dropped as well. Outside debug mode even a valid pair is ignored, without a line in the log.
INSTANTIATE_TEST_SUITE_P(
    Entries, GPSDebugPanel,
    testing::Values(DebugEntry{"Decimals", "en-US", true, "33.5", "-7.6", true,
                               "Debug coordinates set: 33.5, -7.6"},
                    DebugEntry{"FrenchDecimals", "fr-FR", true, "33,5", "-7,6", true,
                               "Debug coordinates set: 33.5, -7.6"},
                    DebugEntry{"NoNumber", "en-US", true, "north", "-7.6", false,
                               "Invalid coordinates entered!"},
                    DebugEntry{"EmptyLongitude", "en-US", true, "33.5", "", false,
                               "Invalid coordinates entered!"},
                    DebugEntry{"OutsideDebugMode", "en-US", false, "33.5", "-7.6", false, ""}),
    [](const testing::TestParamInfo<DebugEntry>& info) { return info.param.name; });

TEST_F(GPSManagerTest, WithoutAGPSManagerTheDebugPanelDoesNothing) {
  auto& panel = GameObject::Create("GPSDebugPanel").AddComponent<game::GPSDebugUI>();
  Step();
  // The handler is called directly, with neither a manager nor input fields set. It must return
  // quietly, without even the line about invalid coordinates.
  panel.ApplyCoordinates();
  EXPECT_TRUE(log_.Texts().empty());
}

}  // namespace
