// A wardrobe item lying on the map, placed by a hunt for an item the player
// did not own when the hunt asked. It asks the wardrobe once more: an item
// owned by now removes the object without showing anything; otherwise the
// item's model appears under `meshParent`. The player's marker (tag
// "Player") walking into its trigger volume collects it: the item is
// unlocked in the wardrobe, "New Object!" is sent when system
// notifications are on, and the object goes. It collects once, even when a
// second contact arrives before the object is gone, and a contact before
// the ownership answer already collects. Main thread only.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/data/content/wardrobe_item_so.h"

namespace game {

class ObjectCollectibleScript : public engine::Component {
 public:
  static constexpr const char* kPlayerTag = "Player";

  // Set by the hunt right after the copy is made.
  std::shared_ptr<const WardrobeItemSO> _wardrobeItem;
  // Where the item's model is shown.
  engine::Ref<engine::Transform> meshParent;

  // Asks whether the item is owned, polling once per frame for the answer,
  // then removes the object or shows the model. The hunt runs it on itself,
  // so it checks after every wait that this object is still there.
  engine::Routine InitializeObject();

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::NotCopied<bool> collected_;
};

}  // namespace game
