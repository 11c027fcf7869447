// The signed-in player's wardrobe: which items are unlocked (the progress
// document's "WardrobeItems", a map of item id to true) and which are worn
// on which of the avatar's attachment points ("EquippedItems", a map of
// bone index in decimal digits to item id). It lists the unlocked items as
// rows, each named after its item's content id; a row's click puts a wearable item on the avatar or
// takes it off (showing the avatar view), or shows another item in the object view with drag
// rotation (nothing saved). The hunt asks it whether an item is owned and unlocks an item the
// player walked into on the map.
//
// Per scene, first copy wins: a later copy destroys its own object and does
// nothing else. The wardrobe loads when a player is signed in at start or
// signs in later, once per user id; the answer of a read made for a user
// who is no longer the manager's user is dropped, so one player's items
// never reach another's rows, avatar or document. Each attachment point
// holds one model: when an equip's model arrives, whatever else hangs on
// that bone goes. Saves run in the background; a failure is logged and the
// in-memory state keeps the change. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cloud/auth/auth.h"
#include "cloud/documents/documents.h"
#include "engine/core/async.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/core/task.h"
#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/ui/raw_image.h"
#include "game/data/content/wardrobe_item_so.h"
#include "game/data/content/wardrobe_templates.h"

namespace game {

class WardrobeManager : public engine::Component {
 public:
  // The rendering layer of the avatar and its worn models, which only the
  // preview cameras draw.
  static constexpr int kPreviewLayer = WardrobeTemplates::kPreviewLayer;

  // The scene's manager, or empty.
  static engine::Ref<WardrobeManager> Instance;

  // The avatar's attachment points, indexed by an item's ItemBone; each
  // holds nothing but the model worn there.
  std::vector<engine::Ref<engine::Transform>> BonesHierarchy;
  engine::Ref<engine::Transform> contentParent;
  // One list row, carrying a WardrobeItemUI.
  engine::Ref<engine::GameObject> wardrobeItemPrefab;
  std::vector<std::shared_ptr<const WardrobeItemSO>> allItems;
  cloud::Documents db;
  std::string userId;
  std::map<std::string, bool> unlockedItems;
  std::map<int32_t, std::string> equippedItems;
  // Parent of the object view's model; carries a DragRotate.
  engine::Ref<engine::Transform> ObjectParent;
  engine::Ref<engine::RawImage> previewImage;
  // 0: what the avatar camera sees; 1: what the object camera sees.
  std::vector<std::shared_ptr<engine::RenderTexture>> _renderTextures;

  void Awake() override;
  void OnDestroy() override;

  // Marks the item unlocked, saves that one key and rebuilds the list; an
  // item that was not unlocked before raises "WardrobeItemUnlocked".
  // Without a signed-in user's wardrobe the unlock stays in memory and
  // nothing is written (an error is logged).
  void UnlockItem(const WardrobeItemSO& item);
  // Reads the progress document afresh: true only when "WardrobeItems"
  // maps the id to the boolean true. Never fails: no user yet, a missing
  // document or a failed read answer false. Completes on the main thread.
  engine::Task<bool> IsItemUnlockedInFirebase(const std::string& uniqueID);
  // A row's click. A wearable item shows the avatar view and is put on or
  // taken off, then saved and the list rebuilt; a click on a wearable item
  // whose model is still loading is ignored. Another item is shown alone in
  // the object view with drag rotation on; nothing is saved.
  void ToggleEquip(const std::shared_ptr<const WardrobeItemSO>& item);
  // True when any bone holds the item's id.
  bool IsItemEquipped(const WardrobeItemSO& item) const;
  // An equip of this item has started and its model has not arrived yet.
  bool IsEquipLoading(const WardrobeItemSO& item) const;

  // The steps, in the order a load runs them.
  void TryInitialize();
  void OnAuthStateChanged();
  engine::Async<void> InitializeWardrobe();
  // True when the maps now hold `userId`'s wardrobe; false when the read
  // failed (logged) or answered for a user who is no longer `userId`.
  engine::Async<bool> LoadDataFromFirebase();
  void EnsureAllItemsInUnlockedDict();
  void PopulateUnlockedItemsUI();
  // Places the item's worn model on its bone (layer 7) and records it.
  // A bone out of range does nothing; a model that fails to load is logged
  // and changes nothing.
  engine::Async<void> EquipItem(std::shared_ptr<const WardrobeItemSO> item);
  // Takes the item off whichever bone holds it, logging "Unequipped <name>.".
  void UnequipItem(const WardrobeItemSO& item);
  // Restores the avatar after a load: empties every bone, then puts every
  // stored wearable item on its ItemBone.
  void EquipAllSavedItems();
  void SaveUnlockStateToFirebase(const std::string& uniqueID, bool state);
  void SaveEquippedToFirebase();

 private:
  std::string ProgressPath() const;
  // False, with an error naming what was not saved, when no wardrobe is loaded.
  bool CanSave(const std::string& what) const;
  void ShowPreview(size_t index);
  void ClearBone(int32_t bone);
  engine::Transform* Bone(int32_t bone) const;
  engine::Async<void> EquipAndSave(std::shared_ptr<const WardrobeItemSO> item);

  // This copy's own run: a copy of the manager starts none of it.
  struct Running {
    bool duplicate = false;
    cloud::Auth* auth = nullptr;  // the service subscribed to
    cloud::Auth::ListenerId listener = 0;
    std::multiset<std::string> loadingEquips;  // ids whose equip is in flight
  };
  engine::NotCopied<Running> running_;
};

}  // namespace game
