#include "game/map/gps_character_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "maps/map_view.h"
#include "tests/game/map/location_fixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using game::GPSCharacterController;

// Fixes are single precision: a few centimetres on the ground.
constexpr float kUnits = 0.05f;

class MarkerTest : public testing_support::LocationFixture {
 protected:
  // The map centred on the phone and the marker under it, as in the game.
  GPSCharacterController& NewMarker(bool withAnimator = true, bool withMap = true) {
    auto& mapObject = GameObject::Create("Map");
    map_ = &mapObject.AddComponent<maps::MapView>();
    map_->SetCenterLatitudeLongitude({kLat, kLon});
    GameObject& marker = GameObject::Create("Player");
    marker.SetTag("Player");
    marker.transform().SetParent(&map_->Root(), false);
    if (withAnimator) {
      animator_ = &marker.AddComponent<engine::Animator>();
      animator_->AddParameter("Speed", engine::AnimatorParameterType::Float);
    }
    marker_ = &marker.AddComponent<GPSCharacterController>();
    if (withMap) marker_->map = *map_;
    return *marker_;
  }
  // Places the phone `east` and `north` world units from the map's centre.
  void PlacePhone(float east, float north) {
    const maps::LatLon at = map_->WorldToGeoPosition(Vector3(east, 0, north));
    Service().SetPosition(at.latitude, at.longitude);
  }
  bool Started() { return log_.Contains(LogLevel::Info, "Location service started."); }
  // Runs up to and through the frame of the marker's next move.
  bool NextMove() {
    return RunUntil([&] { return marker_->timer > 0.5f; }, 70, "half an interval") &&
           RunUntil([&] { return marker_->timer == 0; }, 70, "the next move");
  }
  Vector3 Where() const { return marker_->transform().position(); }
  float Speed() const { return animator_->GetFloat("Speed"); }

  maps::MapView* map_ = nullptr;
  GPSCharacterController* marker_ = nullptr;
  engine::Animator* animator_ = nullptr;
};

// A marker that moves 3 world units between two moves one second apart runs
// at 3 units a second; one whose fix has not changed stands.
TEST_F(MarkerTest, TheMarkerJumpsToTheFixOncePerIntervalAndTellsItsSpeed) {
  NewMarker();
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 150, "the service started"));
  EXPECT_EQ(Service().ClaimCount(), 1);
  marker_->transform().SetPosition({-9, 0, 9});
  ASSERT_TRUE(NextMove());
  EXPECT_LT(Where().magnitude(), kUnits);
  EXPECT_FLOAT_EQ(Speed(), 0);

  PlacePhone(3, 0);
  Step(50);
  EXPECT_LT(Where().magnitude(), kUnits) << "no move before the interval is up";
  ASSERT_TRUE(RunUntil([&] { return Where().x > 1; }, 15, "the next move"));
  EXPECT_NEAR(Where().x, 3, kUnits);
  EXPECT_NEAR(Speed(), 3, 2 * kUnits);
  EXPECT_EQ(marker_->lastWorldPosition, Where());

  ASSERT_TRUE(RunUntil([&] { return Speed() == 0; }, 65, "a move without a change"));
  EXPECT_NEAR(Where().x, 3, kUnits);
}

// With frames of 0.3 s and an interval of 1 s the marker moves on the fourth
// frame (1.2 s) and the count starts again from 0 (the extra 0.2 s is lost).
TEST_F(MarkerTest, TimeBeyondTheIntervalIsDropped) {
  NewMarker();
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 150, "the service started"));
  marker_->timer = 0;
  for (int round = 1; round <= 2; ++round) {
    PlacePhone(static_cast<float>(10 * round), 0);
    for (int frame = 1; frame <= 3; ++frame) {
      engine().Step(0.3f);
      EXPECT_LT(Where().x, 10.0f * round - 5) << "round " << round << ", frame " << frame;
    }
    engine().Step(0.3f);
    EXPECT_NEAR(Where().x, 10.0f * round, kUnits) << "round " << round;
    EXPECT_FLOAT_EQ(marker_->timer, 0);
  }
}

struct IntervalCase {
  const char* name;
  float interval;
};

class MarkerInterval : public MarkerTest, public testing::WithParamInterface<IntervalCase> {};

// An interval of 0 or less would divide the speed by it: the marker then
// moves every frame and its speed is taken over the frame.
TEST_P(MarkerInterval, AnIntervalOfZeroOrLessMovesEveryFrameWithAFiniteSpeed) {
  NewMarker().updateInterval = GetParam().interval;
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 150, "the service started"));
  Step(2);
  PlacePhone(2, 0);
  Step();
  EXPECT_NEAR(Where().x, 2, kUnits);
  EXPECT_TRUE(std::isfinite(Speed()));
  EXPECT_NEAR(Speed(), 2 / kDt, 2 * kUnits / kDt);
  Step();
  EXPECT_FLOAT_EQ(Speed(), 0);
}

INSTANTIATE_TEST_SUITE_P(Intervals, MarkerInterval,
                         testing::Values(IntervalCase{"Zero", 0}, IntervalCase{"Negative", -1}),
                         [](const testing::TestParamInfo<IntervalCase>& info) {
                           return info.param.name;
                         });

// The service may run (for another part of the game) before the marker's
// own start-up has seen it; a move then has no earlier fix to measure from
// and reports no speed rather than the way from (0, 0).
TEST_F(MarkerTest, AMoveBeforeTheStartUpEndsReportsNoSpeed) {
  Service().SetStartup(0.5, false);
  device::LocationClaim other = Service().Start(10, 10);
  Step(10);
  NewMarker().updateInterval = 0;
  marker_->transform().SetPosition({9, 0, 9});
  ASSERT_TRUE(RunUntil([&] { return Where().magnitude() < kUnits; }, 60, "a first move"));
  EXPECT_FALSE(Started()) << "the marker's start-up still waits";
  EXPECT_FLOAT_EQ(Speed(), 0);
  other.Stop();
}

// The trail page takes a fix with a claim of its own and stops it; the
// marker's claim keeps the service, so the marker goes on following.
TEST_F(MarkerTest, AnotherPartStoppingItsClaimLeavesTheMarkerMoving) {
  NewMarker();
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 150, "the service started"));
  device::LocationClaim page = Service().Start(10, 10);
  Step(10);
  page.Stop();
  EXPECT_EQ(Service().ClaimCount(), 1);
  PlacePhone(0, 6);
  ASSERT_TRUE(RunUntil([&] { return Where().z > 3; }, 70, "the marker following"));
  EXPECT_NEAR(Where().z, 6, kUnits);

  engine::Destroy(marker_->gameObject());
  Step();
  EXPECT_EQ(Service().ClaimCount(), 0) << "the marker's claim goes with it";
}

// Panning moves the map, and the marker with it; that is no running.
TEST_F(MarkerTest, APanBetweenTwoMovesIsNoSpeed) {
  NewMarker();
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 150, "the service started"));
  ASSERT_TRUE(NextMove());
  const maps::LatLon fix = marker_->lastLocation;
  map_->UpdateMap(map_->WorldToGeoPosition(Vector3(40, 0, 25)), 16);
  ASSERT_NEAR(Where().x, -40, kUnits) << "the marker went with the map";
  ASSERT_TRUE(NextMove());
  EXPECT_FLOAT_EQ(Speed(), 0);
  EXPECT_EQ(marker_->lastLocation, fix);
  EXPECT_NEAR(Where().x, -40, kUnits);
  EXPECT_NEAR(Where().z, -25, kUnits);
}

TEST_F(MarkerTest, WithoutAnAnimatorTheMarkerStillMoves) {
  NewMarker(false);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 150, "the service started"));
  PlacePhone(4, 4);
  ASSERT_TRUE(RunUntil([&] { return Where().x > 2; }, 70, "a move"));
  EXPECT_TRUE(log_.Texts(LogLevel::Warning).empty());
}

TEST_F(MarkerTest, WithoutAMapTheMarkerStaysAndOneErrorSaysSo) {
  GPSCharacterController& marker = NewMarker(true, false);
  marker.transform().SetPosition({1, 0, 1});
  Step(200);
  EXPECT_EQ(Where(), Vector3(1, 0, 1));
  const auto errors = log_.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "GPSCharacterController on 'Player': no map is set; the marker stays where it is.");
}

struct StartFailure {
  const char* name;
  bool enabledByUser;
  bool fails;
  const char* warning;
};

class MarkerStartFailure : public MarkerTest, public testing::WithParamInterface<StartFailure> {};

TEST_P(MarkerStartFailure, TheMarkerStaysWhereItIs) {
  const StartFailure c = GetParam();
  Service().SetEnabledByUser(c.enabledByUser);
  Service().SetStartup(1, c.fails);
  NewMarker().transform().SetPosition({7, 0, 7});
  Step(200);
  EXPECT_EQ(log_.Texts(), std::vector<std::string>{c.warning});
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, c.warning));
  EXPECT_EQ(Where(), Vector3(7, 0, 7));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, MarkerStartFailure,
    testing::Values(StartFailure{"SwitchedOff", false, false, "Location Services not enabled."},
                    StartFailure{"Failed", true, true, "Unable to initialize location services."}),
    [](const testing::TestParamInfo<StartFailure>& info) { return info.param.name; });

}  // namespace
