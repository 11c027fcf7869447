/*
 * Decides whether a placed item is shown, and hands it to the wardrobe on contact.
 * InitializeObject waits for the ownership answer while OnTriggerEnter may run at any point in
 * between; the two meet in `collected_`, which tells the waiting routine that nothing is left to
 * show. _wardrobeItem has to be set before InitializeObject starts, since the routine reads it
 * once at its beginning.
 */
#include "game/arhunt/object_collectible_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "game/progression/wardrobe_manager.h"
#include "game/shell/notification_manager.h"

namespace game {

engine::Routine ObjectCollectibleScript::InitializeObject() {
  // After the wait the object is reached only through this reference, as `this` may have been
  // destroyed by then.
  engine::Ref<ObjectCollectibleScript> self(this);
  // A shared copy keeps the item alive for the routine, independently of the component's own
  // pointer.
  const std::shared_ptr<const WardrobeItemSO> item = _wardrobeItem;
  if (!item) {
    engine::Debug::LogError("ObjectCollectibleScript: " + gameObject().name() +
                            " has no wardrobe item.");
    co_return;
  }
  WardrobeManager* wardrobe = WardrobeManager::Instance.get();
  // Without a wardrobe to ask, the item counts as not owned, as when the
  // question fails.
  engine::Task<bool> owned = wardrobe ? wardrobe->IsItemUnlockedInFirebase(item->UniqueID())
                                      : engine::Task<bool>::FromResult(false);
  auto answered = [owned] { return owned.IsCompleted(); };
  co_await engine::WaitUntil(answered);

  ObjectCollectibleScript* script = self.get();
  if (!script || script->collected_ || script->gameObject().IsPendingDestroy()) co_return;
  // A failed or cancelled question falls through to showing the model, so Result is read only
  // after success.
  if (owned.IsCompletedSuccessfully() && owned.Result()) {
    engine::Destroy(script->gameObject());
    co_return;
  }
  engine::Transform* anchor = script->meshParent.get();
  const engine::GameObject* model = item->ItemObject.Get();
  if (!anchor || !model) {
    engine::Debug::LogError("ObjectCollectibleScript: no model of item " + item->UniqueID() +
                            " can be shown on " + script->gameObject().name() + ".");
    co_return;
  }
  engine::Instantiate(*model, anchor);
}

void ObjectCollectibleScript::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(kPlayerTag) || collected_) return;
  WardrobeManager* wardrobe = WardrobeManager::Instance.get();
  if (!_wardrobeItem || !wardrobe) {
    // Left where it is, so the item can still be collected once the
    // wardrobe is there.
    engine::Debug::LogError(std::string("ObjectCollectibleScript: ") +
                            (_wardrobeItem ? "no wardrobe to unlock the item in."
                                           : "the object has no wardrobe item."));
    return;
  }
  // Set before the calls below, so a further contact is turned away at the top while the object
  // still awaits destruction.
  collected_ = true;
  wardrobe->UnlockItem(*_wardrobeItem);
  NotificationManager* notifications = NotificationManager::Instance.get();
  if (notifications && notifications->notificationsEnabled)
    notifications->SendAndroidNotification("New Object!",
                                           "You've just collected " + _wardrobeItem->name);
  engine::Destroy(gameObject());
}

}  // namespace game
