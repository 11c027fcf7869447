// Local notifications with Android-style channels. A notification sent on a
// registered channel waits for its fire time on the device clock and is then
// put into the tray, provided the app holds
// "android.permission.POST_NOTIFICATIONS" at that moment; otherwise, and for
// an unknown or blocked channel, it is dropped with a warning in the log. The
// tray is readable (tests) and each delivery is announced to a listener (the
// program prints it). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/clock.h"

namespace device {

class PermissionService;

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // 0 none (blocked), 1 min, 2 low, 3 default, 4 high
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  Clock::TimePoint fireTime;
};

struct DeliveredNotification {
  int id = 0;
  std::string channelId;
  Notification notification;
  Clock::TimePoint deliveredAt;
};

class NotificationService {
 public:
  explicit NotificationService(const PermissionService& permissions);

  // Registering an id again updates its name, description and importance.
  void RegisterChannel(const NotificationChannel& channel);
  std::optional<NotificationChannel> Channel(const std::string& id) const;
  std::vector<NotificationChannel> Channels() const;

  // Schedules the notification; returns its id, or 0 when the channel is
  // unknown (logged, nothing scheduled).
  int Send(const Notification& notification, const std::string& channelId);
  int ScheduledCount() const { return static_cast<int>(scheduled_.size()); }

  const std::vector<DeliveredNotification>& Tray() const { return tray_; }
  void ClearTray() { tray_.clear(); }

  void SetDeliveryListener(std::function<void(const DeliveredNotification&)> listener);
  // One line for the program's output, with the fire time, e.g.
  // "Notification [game_notifications] 2027-01-01T12:00:05Z: Title - Text".
  static std::string Describe(const DeliveredNotification& delivered);

  // Start of a frame: delivers what is due, in fire-time order.
  void Tick();

 private:
  const PermissionService& permissions_;
  std::map<std::string, NotificationChannel> channels_;
  std::vector<DeliveredNotification> scheduled_;
  std::vector<DeliveredNotification> tray_;
  std::function<void(const DeliveredNotification&)> listener_;
  int next_id_ = 1;
};

}  // namespace device
