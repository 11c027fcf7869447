/*
 * Drives the device's notification service on a clock that moves when a test steps frames. The
 * fixture sets that clock to a known time, opens a device, grants the posting permission and
 * registers one channel, so a test that wants a refusal takes one of these away. Sending schedules
 * a notification, and a later step moves it to the tray or drops it with a warning. The tests then
 * read the tray, the scheduled count and the log.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "tests/device/device_fixture.h"

namespace {

using device::Clock;
using device::Notification;
using device::PermissionAnswer;
using device::PermissionService;
using namespace std::chrono_literals;

// 2027-01-01 12:00:00 UTC.
const Clock::TimePoint kNoon = Clock::TimePoint(std::chrono::seconds(1798804800));

class NotificationTest : public DeviceTest {
 protected:
  // The clock is set before the device opens, so fire times computed by InFive start from noon
  // exactly.
  void SetUp() override {
    DeviceTest::SetUp();
    Clock::Set(kNoon);
    auto& d = Open();
    d.Permissions().Set(PermissionService::kPostNotifications, PermissionAnswer::Granted);
    d.Notifications().RegisterChannel(
        {"game_notifications", "Game Notifications", "Game alerts and updates.", 3});
  }
  device::NotificationService& Notifications() {
    return device::Device::Instance().Notifications();
  }
  // The fire time is fixed when this is called, not when the result is sent: called at noon, it
  // gives 12:00:05.
  static Notification InFive(const std::string& title) {
    return {title, "You just collected a new Devuvuv", "icon_0", Clock::Now() + 5s};
  }
};

TEST_F(NotificationTest, DeliveredAtItsFireTimeOnTheDeviceClock) {
  std::vector<std::string> printed;
  Notifications().SetDeliveryListener(
      [&](const auto& n) { printed.push_back(device::NotificationService::Describe(n)); });
  int id = Notifications().Send(InFive("New Devuvuv!"), "game_notifications");
  EXPECT_GT(id, 0);
  // A default step is 0.1 s, so 49 steps end just short of the 5 s fire time and the next one
  // reaches it.
  Steps(49);  // 4.9 s
  EXPECT_TRUE(Notifications().Tray().empty());
  EXPECT_EQ(Notifications().ScheduledCount(), 1);
  Step();
  ASSERT_EQ(Notifications().Tray().size(), 1u);
  const auto& delivered = Notifications().Tray()[0];
  EXPECT_EQ(delivered.id, id);
  EXPECT_EQ(delivered.channelId, "game_notifications");
  EXPECT_EQ(delivered.notification.title, "New Devuvuv!");
  EXPECT_EQ(delivered.notification.smallIcon, "icon_0");
  EXPECT_NEAR(std::chrono::duration<double>(delivered.deliveredAt - kNoon).count(), 5.0, 1e-3);
  EXPECT_EQ(printed, std::vector<std::string>{"Notification [game_notifications] "
                                              "2027-01-01T12:00:05Z: New Devuvuv! - You just "
                                              "collected a new Devuvuv"});
  // Two more seconds pass, enough to show a repeated delivery if the entry had stayed scheduled.
  Steps(20);
  EXPECT_EQ(Notifications().Tray().size(), 1u) << "delivered once";
}

TEST_F(NotificationTest, DueNotificationsArriveInFireTimeOrder) {
  auto later = InFive("second");
  later.fireTime += 1s;
  Notifications().Send(later, "game_notifications");
  Notifications().Send(InFive("first"), "game_notifications");
  // The later one (12:00:06) was sent first, so delivery in sending order would put "second" at
  // the front of the tray.
  Step(10.0f);  // a long frame: both due at once
  ASSERT_EQ(Notifications().Tray().size(), 2u);
  EXPECT_EQ(Notifications().Tray()[0].notification.title, "first");
  EXPECT_EQ(Notifications().Tray()[1].notification.title, "second");
}

TEST_F(NotificationTest, AnUnknownChannelIsRefusedAndLogged) {
  EXPECT_EQ(Notifications().Send(InFive("Lost"), "default_channel_typo"), 0);
  // Six seconds run past the fire time, so an empty tray means refused, not merely pending.
  Steps(60);
  EXPECT_TRUE(Notifications().Tray().empty());
  EXPECT_EQ(Warnings(), std::vector<std::string>{
                            "Notification \"Lost\" not sent: no channel \"default_channel_typo\""});
}

TEST_F(NotificationTest, WithoutThePermissionAtFireTimeItIsDroppedAndLogged) {
  Notifications().Send(InFive("Hunt for Medina!"), "game_notifications");
  // Revoked after Send accepted it: the permission is looked up at delivery.
  device::Device::Instance().Permissions().Set(PermissionService::kPostNotifications,
                                               PermissionAnswer::Denied);
  Steps(60);
  EXPECT_TRUE(Notifications().Tray().empty());
  EXPECT_EQ(Notifications().ScheduledCount(), 0);
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{"Notification \"Hunt for Medina!\" not delivered: "
                                     "android.permission.POST_NOTIFICATIONS is not granted"});
}

TEST_F(NotificationTest, ChannelsRegisterOnceAndUpdateInPlace) {
  Notifications().RegisterChannel(
      {"default_channel", "Default Channel", "Generic notifications", 3});
  // Same id as the channel from SetUp, so the total is two, not three.
  Notifications().RegisterChannel({"game_notifications", "Game", "Renamed", 4});
  ASSERT_EQ(Notifications().Channels().size(), 2u);
  EXPECT_EQ(Notifications().Channel("game_notifications")->description, "Renamed");
  EXPECT_EQ(Notifications().Channel("default_channel")->name, "Default Channel");
  EXPECT_FALSE(Notifications().Channel("none"));
}

}  // namespace
