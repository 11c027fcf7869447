/*
 * Keeps the two stored switches, ties them to the settings toggles and sends system notifications
 * or pop-ups. Awake reads the preferences and settles which copy stays; Start then binds the
 * toggles and asks for permission. A toggle change comes back through a listener that updates both
 * the field and its preference, and SendNotification and ShowInGameNotification test those fields.
 */
#include "game/shell/notification_manager.h"

#include <chrono>

#include "device/clock.h"
#include "device/device.h"
#include "device/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/render/animator.h"
#include "engine/ui/text.h"

namespace game {

engine::Ref<NotificationManager> NotificationManager::Instance;

void NotificationManager::Awake() {
  engine::ProcessState::Register("game::NotificationManager", [] { Instance.Reset(); });
  auto& prefs = device::Preferences::Current();
  // With nothing stored this reads 0, so pop-ups begin off, while the system switch below falls
  // back to 1 and begins on.
  notificationsOn = prefs.GetInt(kNotifOnKey, 0) == 1;
  if (Instance && Instance.get() != this) {
    // The surviving copy takes over this scene's toggles before this one goes; otherwise they
    // would drive nothing.
    Instance->BindToggles(notificationToggle.get(), systemNotificationToggle.get());
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  notificationsEnabled = prefs.GetInt(kNotificationsEnabledKey, 1) == 1;
  CreateAndroidChannel();
}

void NotificationManager::Start() {
  BindToggles(notificationToggle.get(), systemNotificationToggle.get());
  RequestAndroidPermission();
}

void NotificationManager::BindToggles(engine::Toggle* popupSwitch, engine::Toggle* systemSwitch) {
  engine::Ref<NotificationManager> self(this);
  if (popupSwitch) {
    // Set without notifying, so that showing the stored state does not run the listeners and write
    // the preference again.
    popupSwitch->SetIsOnWithoutNotify(notificationsOn);
    // The listener tests its reference because the toggle may outlive the manager.
    popupSwitch->onValueChanged.AddListener([self](bool on) {
      if (self) self->OnNotificationToggle(on);
    });
  }
  if (systemSwitch) {
    systemSwitch->SetIsOnWithoutNotify(notificationsEnabled);
    systemSwitch->onValueChanged.AddListener([self](bool on) {
      if (self) self->ToggleNotifications(on);
    });
  }
}

void NotificationManager::CreateAndroidChannel() {
  device::Device::Instance().Notifications().RegisterChannel(
      {CHANNEL_ID, "Game Notifications", "Game alerts and updates.", 3});
}

void NotificationManager::RequestAndroidPermission() {
  auto& permissions = device::Device::Instance().Permissions();
  if (permissions.Has(device::PermissionService::kPostNotifications)) return;
  permissions.Request(device::PermissionService::kPostNotifications);
  engine::Debug::Log("Requesting Android POST_NOTIFICATIONS permission...");
}

// Sends whatever notificationsEnabled says; that test is made in SendNotification.
void NotificationManager::SendAndroidNotification(const std::string& title,
                                                  const std::string& message) {
  device::Notification notification;
  notification.title = title;
  notification.text = message;
  notification.smallIcon = "icon_0";
  notification.fireTime = device::Clock::Now() + std::chrono::seconds(kDelaySeconds);
  device::Device::Instance().Notifications().Send(notification, CHANNEL_ID);
}

void NotificationManager::SendNotification(const std::string& title, const std::string& message) {
  if (notificationsEnabled) SendAndroidNotification(title, message);
}

void NotificationManager::ToggleNotifications(bool enable) {
  notificationsEnabled = enable;
  auto& prefs = device::Preferences::Current();
  prefs.SetInt(kNotificationsEnabledKey, enable ? 1 : 0);
  prefs.Save();
}

void NotificationManager::OnNotificationToggle(bool isOn) {
  notificationsOn = isOn;
  device::Preferences::Current().SetInt(kNotifOnKey, isOn ? 1 : 0);
}

void NotificationManager::ShowInGameNotification(const std::string& title,
                                                 const std::string& message) {
  // Checked before the switch, so a missing prefab or parent is logged even while pop-ups are off.
  if (!notificationPrefab || !notificationParent) {
    engine::Debug::LogWarning("Notification prefab or parent not set!");
    return;
  }
  if (!notificationsOn) return;
  engine::GameObject& popup = engine::Instantiate(*notificationPrefab, notificationParent.get());
  // A prefab without the named child, or without a label on it, is still shown, just without that
  // text.
  auto setText = [&popup](const char* child, const std::string& value) {
    if (engine::GameObject* object = popup.FindChild(child))
      if (auto* label = object->GetComponent<engine::Text>()) label->text = value;
  };
  setText("Title", title);
  setText("Message", message);
  // The trigger is set only if the animator has that parameter, so a prefab without the animation
  // simply appears.
  if (auto* animator = popup.GetComponent<engine::Animator>())
    if (animator->HasParameter("Show")) animator->SetTrigger("Show");
}

}  // namespace game
