/*
 * Moves a simulated phone about and checks that a map marker glides to the reported place, or
 * stays put when there is none to head for. The map is centred on the phone's start position, so
 * the first fix is world (0, 0, 0) and later places are given east and north of it. A reading
 * passes from the location service through the provider and the map into targetPosition, which the
 * marker then approaches frame by frame. NewMarker has to run first, since the helpers use the
 * pointers it stores.
 */
#include "game/map/smooth_player_movement.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "maps/location_provider_factory.h"
#include "maps/map_view.h"
#include "tests/game/map/location_fixture.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using game::SmoothPlayerMovement;

class GlideTest : public testing_support::LocationFixture {
 protected:
  SmoothPlayerMovement& NewMarker(bool withFactory = true) {
    if (withFactory)
      GameObject::Create("LocationProviderFactory").AddComponent<maps::LocationProviderFactory>();
    map_ = &GameObject::Create("Map").AddComponent<maps::MapView>();
    map_->SetCenterLatitudeLongitude({kLat, kLon});
    auto& glide = GameObject::Create("Player").AddComponent<SmoothPlayerMovement>();
    glide.map = *map_;
    glide_ = &glide;
    return glide;
  }
  void PlacePhone(float east, float north) {
    // Converts through the same map the marker uses, so an offset of (20, 0) comes back as a
    // target at x = 20.
    const maps::LatLon at = map_->WorldToGeoPosition(Vector3(east, 0, north));
    Service().SetPosition(at.latitude, at.longitude);
  }
  Vector3 Where() const { return glide_->transform().position(); }

  maps::MapView* map_ = nullptr;
  SmoothPlayerMovement* glide_ = nullptr;
};

struct GlideCase {
  const char* name;
  float dt;
  float share;  // of the gap closed in one frame
};

class GlideFrames : public GlideTest, public testing::WithParamInterface<GlideCase> {};

// Each frame closes moveSpeed x frame time of the gap: 5 % at 100 frames a
// second, all of it in a frame longer than 0.2 s.
TEST_P(GlideFrames, EachFrameClosesItsShareOfTheGap) {
  const GlideCase c = GetParam();
  NewMarker();
  // Both conditions matter: the marker must rest at the origin for the gap to be 20, and the
  // provider must be live to pass on the new place in the very next frame.
  ASSERT_TRUE(RunUntil(
      [&] {
        return Where().magnitude() < 0.05f && glide_->locationProvider &&
               glide_->locationProvider->CurrentLocation().IsLocationServiceEnabled;
      },
      120, "the provider running"));
  PlacePhone(20, 0);
  engine().Step(c.dt);
  // 20 x 0.05 = 1 for the 0.01 s frame and 20 x 5/60 = 1.67 for the sixtieth. For 0.25 s the
  // product 5 x 0.25 = 1.25 is held to 1, so the marker lands on 20 and does not overshoot.
  EXPECT_NEAR(Where().x, 20 * c.share, 0.1f);
  EXPECT_NEAR(glide_->targetPosition.x, 20, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Frames, GlideFrames,
                         testing::Values(GlideCase{"Hundredth", 0.01f, 0.05f},
                                         GlideCase{"Sixtieth", 1 / 60.0f, 5 / 60.0f},
                                         GlideCase{"QuarterSecond", 0.25f, 1}),
                         [](const testing::TestParamInfo<GlideCase>& info) {
                           return info.param.name;
                         });

TEST_F(GlideTest, WithTheServiceOffTheMarkerGlidesToTheLastTargetAndRests) {
  NewMarker();
  ASSERT_TRUE(RunUntil(
      [&] {
        return glide_->locationProvider &&
               glide_->locationProvider->CurrentLocation().IsLocationServiceEnabled;
      },
      120, "the provider running"));
  PlacePhone(0, 30);
  // One frame lets (0, 30) become the target before the service goes off; (50, 50) is set
  // afterwards and must not be taken up.
  Step();
  Service().SetEnabledByUser(false);
  PlacePhone(50, 50);
  Step(120);
  EXPECT_NEAR(Where().z, 30, 0.05f);
  EXPECT_NEAR(Where().x, 0, 0.05f);
}

// Before its first fix (while the service starts up) a provider reads
// (0, 0), which is no place to head for.
TEST_F(GlideTest, BeforeTheFirstFixTheMarkerStays) {
  NewMarker().transform().SetPosition({3, 0, 3});
  Step(30);
  EXPECT_EQ(Where(), Vector3(3, 0, 3));
  ASSERT_TRUE(RunUntil([&] { return Where().magnitude() < 0.05f; }, 240, "the glide to the fix"));
}

TEST_F(GlideTest, WithoutAProviderFactoryTheMarkerStaysAndAnErrorSaysSo) {
  NewMarker(false).transform().SetPosition({3, 0, 3});
  Step(60);
  EXPECT_EQ(Where(), Vector3(3, 0, 3));
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "SmoothPlayerMovement on 'Player': no location provider; the marker "
                            "stays where it is."));
}

}  // namespace
