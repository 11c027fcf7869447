#include "device/notification_service.h"

#include <algorithm>
#include <ctime>

#include "device/permission_service.h"
#include "engine/core/log.h"

namespace device {

NotificationService::NotificationService(const PermissionService& permissions)
    : permissions_(permissions) {}

void NotificationService::RegisterChannel(const NotificationChannel& channel) {
  channels_[channel.id] = channel;
}

std::optional<NotificationChannel> NotificationService::Channel(const std::string& id) const {
  auto it = channels_.find(id);
  if (it == channels_.end()) return std::nullopt;
  return it->second;
}

std::vector<NotificationChannel> NotificationService::Channels() const {
  std::vector<NotificationChannel> all;
  for (const auto& [id, channel] : channels_) all.push_back(channel);
  return all;
}

int NotificationService::Send(const Notification& notification, const std::string& channelId) {
  if (!channels_.contains(channelId)) {
    engine::Debug::LogWarning("Notification \"" + notification.title +
                              "\" not sent: no channel \"" + channelId + "\"");
    return 0;
  }
  DeliveredNotification entry;
  entry.id = next_id_++;
  entry.channelId = channelId;
  entry.notification = notification;
  scheduled_.push_back(std::move(entry));
  return scheduled_.back().id;
}

void NotificationService::SetDeliveryListener(
    std::function<void(const DeliveredNotification&)> listener) {
  listener_ = std::move(listener);
}

std::string NotificationService::Describe(const DeliveredNotification& delivered) {
  std::time_t seconds = Clock::TimePoint::clock::to_time_t(delivered.notification.fireTime);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return "Notification [" + delivered.channelId + "] " + when + ": " +
         delivered.notification.title + " - " + delivered.notification.text;
}

void NotificationService::Tick() {
  if (scheduled_.empty()) return;
  auto now = Clock::Now();
  std::vector<DeliveredNotification> due;
  std::erase_if(scheduled_, [&](DeliveredNotification& entry) {
    if (entry.notification.fireTime > now) return false;
    due.push_back(std::move(entry));
    return true;
  });
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.notification.fireTime < b.notification.fireTime;
  });
  for (auto& entry : due) {
    const std::string& title = entry.notification.title;
    auto channel = channels_.find(entry.channelId);
    if (channel == channels_.end() || channel->second.importance <= 0) {
      engine::Debug::LogWarning("Notification \"" + title + "\" not delivered: channel \"" +
                                entry.channelId + "\" is blocked");
      continue;
    }
    if (!permissions_.Has(PermissionService::kPostNotifications)) {
      engine::Debug::LogWarning("Notification \"" + title + "\" not delivered: " +
                                PermissionService::kPostNotifications + " is not granted");
      continue;
    }
    entry.deliveredAt = now;
    tray_.push_back(entry);
    if (listener_) listener_(DeliveredNotification(tray_.back()));
  }
}

}  // namespace device
