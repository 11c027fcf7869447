#include <gtest/gtest.h>

#include "device/device.h"
#include "engine/core/time.h"
#include "tests/support/phone_fixture.h"

namespace {

using device::PermissionService;
using namespace std::chrono_literals;

class DeviceInEngineTest : public testing_support::PhoneFixture {};

// The device answers in the frame phase right after time advances, so the
// game's main-thread continuation runs within that same frame.
TEST_F(DeviceInEngineTest, AnswersComeAtTheStartOfTheNextFrame) {
  auto task = Phone().Permissions().Request(PermissionService::kPostNotifications);
  long answered_in = -1;
  task.ContinueWithOnMainThread([&](const auto&) { answered_in = engine::Time::frameCount(); });
  Step();
  EXPECT_EQ(answered_in, 1);
  EXPECT_TRUE(Phone().Permissions().Has(PermissionService::kPostNotifications));
}

TEST_F(DeviceInEngineTest, ANotificationInFiveSecondsArrivesAfterFiveSecondsOfFrames) {
  Phone().Permissions().Set(PermissionService::kPostNotifications,
                            device::PermissionAnswer::Granted);
  Phone().Notifications().RegisterChannel({"game_notifications", "Game Notifications", "", 3});
  Phone().Notifications().Send(
      {"New Lettre!", "You just collected a new Lettre", "icon_0", device::Clock::Now() + 5s},
      "game_notifications");
  ASSERT_TRUE(RunUntil([&] { return !Phone().Notifications().Tray().empty(); }, 400, "delivery"));
  EXPECT_NEAR(engine::Time::unscaledTime(), 5.0, kDt + 1e-4);
}

TEST_F(DeviceInEngineTest, TheWalkFollowsEngineFrames) {
  auto& location = Phone().Location();
  location.SetStartup(0, false);
  location.SetPosition(31.6295, -7.9811);
  location.WalkTo(31.6295 + 60 / 111195.08, -7.9811, 3.6);  // 60 m at 1 m/s
  auto claim = location.Start(1, 1);
  Step(60 * 30);  // 30 s
  EXPECT_EQ(location.Status(), device::LocationStatus::Running);
  EXPECT_NEAR((location.LastFix().latitude - 31.6295f) * 111195.08, 30, 1.3);
  claim.Stop();
}

}  // namespace
