/*
 * Checks two separate notification paths, system notifications handed to the device and pop-ups
 * copied into the scene, along with the stored switch of each. Manager creates an active object,
 * so stored settings are read as soon as the component is added, while toggles assigned afterwards
 * are linked in the first step. Restart closes the device layers and sets them up again on the
 * same folder, which lets a test tell stored values from those in memory. References to a manager
 * taken before a restart are dead afterwards.
 */
#include "game/shell/notification_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/device.h"
#include "device/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/support/layered_fixture.h"

namespace {

using device::PermissionService;
using engine::GameObject;
using engine::LogLevel;
using game::NotificationManager;

class Notifications : public testing_support::LayeredFixture {
 protected:
  scenes::GameStartupSettings Layers() override { return With(kDevice | kPreferences); }

  // A scene's manager with its pop-up template (a "Title" and a "Message"
  // label, an animator with a "Show" trigger) and the parent for pop-ups.
  NotificationManager& Manager(const std::string& name = "NotificationManager") {
    auto& object = GameObject::Create(name);
    auto& manager = object.AddComponent<NotificationManager>();
    return manager;
  }
  void GivePopup(NotificationManager& manager) {
    GameObject& popup =
        engine::Engine::Current().Instantiation().BuildTemplate([]() -> GameObject& {
          auto& root = GameObject::CreateWith<engine::RectTransform>("Popup");
          root.AddComponent<engine::Animator>().AddParameter(
              "Show", engine::AnimatorParameterType::Trigger);
          for (const char* child : {"Title", "Message"}) {
            auto& label = GameObject::CreateWith<engine::RectTransform>(child);
            label.transform().SetParent(&root.transform(), false);
            label.AddComponent<engine::Text>();
          }
          return root;
        });
    auto& parent = GameObject::CreateWith<engine::RectTransform>("Popups");
    // With one child already there, the place of a new pop-up among its siblings can be checked.
    GameObject::CreateWith<engine::RectTransform>("Older sibling")
        .transform()
        .SetParent(&parent.transform(), false);
    manager.notificationPrefab = popup;
    manager.notificationParent = static_cast<engine::RectTransform*>(&parent.transform());
  }
  // A fresh process on the same device folder.
  void Restart() {
    // Both are closed before TearDown, so after the next SetUp the settings have to come from what
    // was saved on disk.
    device::Preferences::Close();
    device::Device::Close();
    TearDown();
    SetUp();
  }
  device::NotificationService& Service() { return device::Device::Instance().Notifications(); }
  // The default of -1 marks a key that was never stored and keeps it apart from a stored 0, which
  // means off.
  int Stored(const char* key) { return device::Preferences::Current().GetInt(key, -1); }
};

TEST_F(Notifications, FirstRunSendsSystemNotificationsButNoPopups) {
  auto& manager = Manager();
  Step();
  // With nothing stored, the two switches start out opposite: system notifications on, pop-ups
  // off.
  EXPECT_TRUE(manager.notificationsEnabled);
  EXPECT_FALSE(manager.notificationsOn);
  EXPECT_EQ(NotificationManager::Instance.get(), &manager);
  auto channel = Service().Channel("game_notifications");
  ASSERT_TRUE(channel.has_value());
  EXPECT_EQ(channel->name, "Game Notifications");
  EXPECT_EQ(channel->description, "Game alerts and updates.");
  EXPECT_EQ(channel->importance, 3);
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Requesting Android POST_NOTIFICATIONS permission..."));
  Step();  // the dialog is answered (granted) by the device
  EXPECT_TRUE(device::Device::Instance().Permissions().Has(PermissionService::kPostNotifications));
}

TEST_F(Notifications, HeldPermissionIsNotAskedAgain) {
  // Granted before the manager exists, because the request goes out no later than its first step.
  device::Device::Instance().Permissions().Set(PermissionService::kPostNotifications,
                                               device::PermissionAnswer::Granted);
  Manager();
  Step(2);
  EXPECT_FALSE(log_.ContainsSubstring("Requesting Android"));
  EXPECT_TRUE(device::Device::Instance().Permissions().DialogsShown().empty());
}

TEST_F(Notifications, SystemNotificationArrivesFiveSecondsAfterSending) {
  auto& manager = Manager();
  Step(2);
  auto noon = std::chrono::sys_days{std::chrono::year{2027} / 1 / 1} + std::chrono::hours(12);
  device::Clock::Set(noon);
  manager.SendNotification("Hunt for Medina!", "Find clues to collect missing Devuvuv");
  // Five seconds are 300 frames. After 298 the tray must still be empty; three more make 301, just
  // past the fire time.
  Step(5 * 60 - 2);
  EXPECT_TRUE(Service().Tray().empty());
  Step(3);
  ASSERT_EQ(Service().Tray().size(), 1u);
  const auto& delivered = Service().Tray()[0];
  EXPECT_EQ(delivered.channelId, "game_notifications");
  EXPECT_EQ(delivered.notification.title, "Hunt for Medina!");
  EXPECT_EQ(delivered.notification.text, "Find clues to collect missing Devuvuv");
  EXPECT_EQ(delivered.notification.smallIcon, "icon_0");
  EXPECT_EQ(delivered.notification.fireTime, noon + std::chrono::seconds(5));
}

TEST_F(Notifications, SwitchingSystemNotificationsOffLastsAcrossARestart) {
  auto& manager = Manager();
  Step(2);
  manager.ToggleNotifications(false);
  manager.SendNotification("New Devuvuv!", "You just collected a new Devuvuv");
  // Nothing is scheduled while the switch is off, and the notification is not kept for later:
  // after switching on again below, the count is 1, not 2.
  EXPECT_EQ(Service().ScheduledCount(), 0);
  // Flushed at once: a crash right now keeps it.
  EXPECT_EQ(device::Preferences(device_dir_.path() / device::Preferences::kFileName)
                .GetInt("NotificationsEnabled", -1),
            0);
  Restart();
  auto& again = Manager();
  EXPECT_FALSE(again.notificationsEnabled);
  again.ToggleNotifications(true);
  again.SendNotification("New Devuvuv!", "You just collected a new Devuvuv");
  EXPECT_EQ(Service().ScheduledCount(), 1);
  EXPECT_EQ(Stored("NotificationsEnabled"), 1);
}

TEST_F(Notifications, PopupSwitchStoresAndShowsOneSense) {
  auto& manager = Manager();
  auto& popupSwitch = GameObject::Create("Popups switch").AddComponent<engine::Toggle>();
  auto& systemSwitch = GameObject::Create("System switch").AddComponent<engine::Toggle>();
  // Assigned before the first step, in which the manager sets the toggles to its own values and
  // starts listening to them.
  manager.notificationToggle = popupSwitch;
  manager.systemNotificationToggle = systemSwitch;
  Step();
  // Shown as stored on first run: pop-ups off, system notifications on.
  EXPECT_FALSE(popupSwitch.isOn());
  EXPECT_TRUE(systemSwitch.isOn());
  // The run ends on true, the opposite of the first-run value, and the system switch ends on
  // false. After the restart, defaults therefore cannot pass for stored values.
  for (bool on : {true, false, true}) {
    popupSwitch.SetIsOn(on);
    EXPECT_EQ(manager.notificationsOn, on);
    EXPECT_EQ(Stored("NotifOn"), on ? 1 : 0);
  }
  systemSwitch.SetIsOn(false);
  EXPECT_FALSE(manager.notificationsEnabled);

  Restart();
  auto& again = Manager();
  auto& shownPopups = GameObject::Create("Popups switch").AddComponent<engine::Toggle>();
  auto& shownSystem = GameObject::Create("System switch").AddComponent<engine::Toggle>();
  again.notificationToggle = shownPopups;
  again.systemNotificationToggle = shownSystem;
  Step();
  EXPECT_TRUE(again.notificationsOn);
  EXPECT_TRUE(shownPopups.isOn());
  EXPECT_FALSE(shownSystem.isOn());
}

TEST_F(Notifications, LaterCopyRemovesItselfAndHandsOverItsSwitch) {
  auto& first = Manager("First");
  Step();
  first.ToggleNotifications(false);
  first.OnNotificationToggle(true);
  // A scene opened later brings its own copy (fields set before it wakes),
  // whose preferences now differ.
  device::Preferences::Current().SetInt("NotificationsEnabled", 1);
  auto& object = GameObject::Create("Second");
  object.SetActive(false);
  auto& second = object.AddComponent<NotificationManager>();
  auto& itsSwitch = GameObject::Create("Switch").AddComponent<engine::Toggle>();
  // Off here while the first manager's pop-ups are on, so the isOn() check further down proves
  // that the first manager has set this toggle to its own state.
  itsSwitch.SetIsOnWithoutNotify(false);
  second.notificationToggle = itsSwitch;
  engine::Ref<NotificationManager> later(second);
  object.SetActive(true);
  EXPECT_EQ(NotificationManager::Instance.get(), &first);
  Step();
  EXPECT_FALSE(later);
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  // Still off although the store now says 1: a copy that wakes must not make the first manager
  // load its settings again.
  EXPECT_FALSE(first.notificationsEnabled);
  EXPECT_TRUE(first.notificationsOn);
  EXPECT_TRUE(itsSwitch.isOn());
  // The switch came with the copy that is now gone, yet it has to drive the first manager from
  // here on.
  itsSwitch.SetIsOn(false);
  EXPECT_FALSE(first.notificationsOn);
  EXPECT_EQ(Service().Channels().size(), 1u);
}

TEST_F(Notifications, PopupNeedsTemplateAndParentWhateverTheSwitch) {
  struct Case {
    bool prefab;
    bool parent;
    bool on;
  };
  for (const Case& c :
       {Case{false, true, false}, Case{true, false, false}, Case{false, false, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "prefab " << c.prefab << " parent " << c.parent << " on " << c.on);
    log_.Clear();
    auto& manager = Manager();
    GivePopup(manager);
    if (!c.prefab) manager.notificationPrefab = nullptr;
    if (!c.parent) manager.notificationParent = nullptr;
    manager.notificationsOn = c.on;
    // Template and parent are checked before the switch: the first two cases have pop-ups off and
    // still get the warning.
    manager.ShowInGameNotification("Title", "Message");
    EXPECT_EQ(log_.Texts(LogLevel::Warning),
              std::vector<std::string>{"Notification prefab or parent not set!"});
    // This manager must be gone before the next case, or the new one would count as a later copy
    // and remove itself.
    engine::Destroy(manager.gameObject());
    Step();
  }
}

TEST_F(Notifications, PopupIsCopiedOnTopOfItsSiblingsWhenSwitchedOn) {
  auto& manager = Manager();
  GivePopup(manager);
  Step();
  auto& parent = manager.notificationParent->gameObject().transform();
  manager.ShowInGameNotification("New Lettre!", "You just collected a new Lettre");
  EXPECT_EQ(parent.childCount(), 1);  // pop-ups are off on first run
  manager.OnNotificationToggle(true);
  manager.ShowInGameNotification("New Lettre!", "You just collected a new Lettre");
  // The pop-up goes in as the last child, at index 1 after the older sibling, and later siblings
  // draw on top. Its labels are found by the names "Title" and "Message", so a template has to
  // keep them.
  ASSERT_EQ(parent.childCount(), 2);
  GameObject& popup = parent.GetChild(1)->gameObject();
  EXPECT_EQ(popup.FindChild("Title")->GetComponent<engine::Text>()->text, "New Lettre!");
  EXPECT_EQ(popup.FindChild("Message")->GetComponent<engine::Text>()->text,
            "You just collected a new Lettre");
  EXPECT_EQ(popup.GetComponent<engine::Animator>()->TriggerCount("Show"), 1);
  // The first call was held back by the switch without a word; the warning is for a missing
  // template or parent.
  EXPECT_TRUE(log_.Texts(LogLevel::Warning).empty());
}

}  // namespace
