// The one place the game notifies the player through: it registers the
// "game_notifications" channel, asks for the notification permission, sends
// system notifications due 5 s after the call, and shows in-game pop-ups.
// It keeps the two switches: notificationsEnabled (system notifications,
// "NotificationsEnabled", which callers test before sending) and
// notificationsOn (pop-ups, "NotifOn", 1 = shown). Persistent: the first
// copy survives scene changes; later copies hand their switches to it and
// remove themselves.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

namespace game {

class NotificationManager : public engine::Component {
 public:
  static constexpr const char* kNotificationsEnabledKey = "NotificationsEnabled";
  static constexpr const char* kNotifOnKey = "NotifOn";
  static constexpr const char* CHANNEL_ID = "game_notifications";
  static constexpr int kDelaySeconds = 5;

  static engine::Ref<NotificationManager> Instance;

  engine::Ref<engine::GameObject> notificationPrefab;
  engine::Ref<engine::RectTransform> notificationParent;
  bool notificationsEnabled = true;
  bool notificationsOn = true;
  // The switches of the settings page in this copy's scene, when it has
  // them; both show the stored state when bound. May be missing.
  engine::Ref<engine::Toggle> notificationToggle;
  engine::Ref<engine::Toggle> systemNotificationToggle;

  void Awake() override;
  void Start() override;

  void SendAndroidNotification(const std::string& title, const std::string& message);
  void SendNotification(const std::string& title, const std::string& message);
  void ToggleNotifications(bool enable);
  // isOn is the pop-up switch's new state: on shows pop-ups.
  void OnNotificationToggle(bool isOn);
  void ShowInGameNotification(const std::string& title, const std::string& message);
  void CreateAndroidChannel();
  void RequestAndroidPermission();

  // Shows the stored states on the switches (either may be null) and makes
  // them drive this manager.
  void BindToggles(engine::Toggle* popupSwitch, engine::Toggle* systemSwitch);
};

}  // namespace game
