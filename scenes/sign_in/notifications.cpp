/*
 * Builds the notification canvas and the template its pop-ups are made from. The manager on the
 * canvas receives the template and the area to put pop-ups in; from then on each pop-up carries
 * its own animator and timer, so nothing here keeps track of it.
 */
#include "scenes/sign_in/notifications.h"

#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "game/shell/destroy_after_time.h"
#include "game/shell/notification_manager.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

namespace {

const engine::Color kPopupColor(0.102f, 0.361f, 0.471f, 0.95f);

// "NotificationPopup": a bar with "Title" and "Message", an animator with
// the "Show" trigger, and its own timer.
engine::GameObject& PopupTemplate() {
  return engine::Engine::Current().Instantiation().BuildTemplate([]() -> engine::GameObject& {
    auto& popup = engine::GameObject::CreateWith<engine::RectTransform>("NotificationPopup");
    auto& rect = static_cast<engine::RectTransform&>(popup.transform());
    // The same size as the "Notifications" area, so a pop-up fills it. The title spans y from 10
    // to 90 and the message from -95 to 5, both inside the bar's half height of 120.
    rect.SetSizeDelta({1000, 240});
    auto& background = popup.AddComponent<engine::Image>();
    background.color = kPopupColor;
    background.raycastTarget = false;  // a pop-up never takes a tap meant for the game
    engine::Text& title = SceneKit::Label("Title", rect, "", {0, 50}, {940, 80}, 52);
    engine::Text& message = SceneKit::Label("Message", rect, "", {0, -45}, {940, 100}, 40);
    // The labels are raycast targets of their own, so clearing the flag on the background alone
    // would still let the text catch taps.
    for (engine::Text* text : {&title, &message}) {
      text->color = engine::Color::white;
      text->raycastTarget = false;
    }
    // The parameter name is how the trigger is addressed, so it must match the name used by
    // whoever fires it.
    popup.AddComponent<engine::Animator>().AddParameter("Show",
                                                        engine::AnimatorParameterType::Trigger);
    popup.AddComponent<game::DestroyAfterTime>().lifetime = kPopupSeconds;
    return popup;
  });
}

}  // namespace

engine::GameObject& BuildNotifications() {
  // Sorting order 100 lies above the sign-in pages (1) and the mini-games (10).
  engine::Canvas& canvas = SceneKit::ScreenCanvas("NotificationManager", 100);
  engine::RectTransform& area =
      SceneKit::Element("Notifications", canvas.transform(), {0, 760}, {1000, 240});
  auto& manager = canvas.gameObject().AddComponent<game::NotificationManager>();
  manager.notificationPrefab = PopupTemplate();
  manager.notificationParent = area;
  return canvas.gameObject();
}

}  // namespace scenes
