/*
 * Loads one player's wardrobe from the progress document into two maps, mirrors them in the list
 * rows and on the avatar's bones, and writes changes back. A sign-in leads through TryInitialize
 * to InitializeWardrobe, which reads the document, builds the rows and then puts the saved items
 * on. Row clicks come back through ToggleEquip, which for a wearable item changes equippedItems,
 * saves it and rebuilds the rows. Steps that wait for the load or a model compare userId with a
 * copy taken before the wait, since the user can change in between.
 */
#include "game/progression/wardrobe_manager.h"

#include <charconv>
#include <optional>
#include <utility>

#include "cloud/documents/value.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/progression/drag_rotate.h"
#include "game/progression/event_manager.h"
#include "game/progression/game_events.h"
#include "game/progression/wardrobe_item_ui.h"
#include "game/shell/scene_singleton.h"

namespace game {

engine::Ref<WardrobeManager> WardrobeManager::Instance;

namespace {

// Expects a task that did not succeed: whatever is not faulted is described as cancelled, so
// callers test IsCompletedSuccessfully first.
template <class T>
engine::Error FailureOf(const engine::Task<T>& task) {
  return task.IsFaulted() ? task.Exception() : engine::Error("cancelled", "the task was cancelled");
}

// A stored bone key: decimal digits, with an optional minus sign, that fit
// a 32-bit integer.
std::optional<int32_t> ReadBoneKey(const std::string& key) {
  int32_t bone = 0;
  const char* end = key.data() + key.size();
  auto [stop, error] = std::from_chars(key.data(), end, bone);
  // from_chars stops at the first character it cannot use, so the whole key counts only when
  // `stop` reaches the end: "12" gives 12 and "-3" gives -3, but "4a" stops at the letter and "+4"
  // fails outright. Digits too large for 32 bits set `error`.
  if (error != std::errc() || stop != end || key.empty()) return std::nullopt;
  return bone;
}

// An equipped item's id as stored: text, or a whole number written in
// decimal. Other kinds name no item.
std::optional<std::string> ReadItemId(const cloud::Value& value) {
  if (value.IsText()) return value.AsText();
  if (value.IsInteger()) return std::to_string(value.AsInteger());
  return std::nullopt;
}

void DestroyChildren(engine::Transform& parent) {
  // Walks a copy of the child list, so that destroying a child cannot disturb the loop.
  for (engine::Transform* child : std::vector<engine::Transform*>(parent.children()))
    engine::Destroy(child->gameObject());
}

}  // namespace

void WardrobeManager::Awake() {
  if (!SceneSingleton::Claim(Instance, *this, "game::WardrobeManager")) {
    // The flag makes TryInitialize return at once. With `auth` still null, OnDestroy has no
    // listener to remove either.
    running_->duplicate = true;
    return;
  }
  db = cloud::Documents::DefaultInstance();
  if (cloud::Auth* auth = cloud::Auth::DefaultInstance()) {
    engine::Ref<WardrobeManager> self(this);
    running_->auth = auth;
    running_->listener = auth->AddStateChangedListener([self] {
      if (WardrobeManager* manager = self.get()) manager->OnAuthStateChanged();
    });
  }
  // Covers a player who is already signed in. Should the listener report the same player as well,
  // the userId comparison in TryInitialize stops a second load.
  TryInitialize();
}

void WardrobeManager::OnDestroy() {
  // The service may have been closed and opened anew since (a new run).
  if (running_->auth && running_->auth == cloud::Auth::DefaultInstance())
    running_->auth->RemoveStateChangedListener(running_->listener);
  running_->auth = nullptr;
}

void WardrobeManager::OnAuthStateChanged() {
  TryInitialize();
}

void WardrobeManager::TryInitialize() {
  if (running_->duplicate) return;
  cloud::Auth* auth = cloud::Auth::DefaultInstance();
  const std::string signedIn = auth ? auth->CurrentUserId() : std::string();
  // Signing out gives an empty id and changes nothing here: the maps and rows stay until another
  // id arrives.
  if (signedIn.empty() || signedIn == userId) return;
  // Set before the load starts, because ProgressPath and the user checks after each wait depend on
  // it.
  userId = signedIn;
  InitializeWardrobe();
}

engine::Async<void> WardrobeManager::InitializeWardrobe() {
  const bool loaded = co_await LoadDataFromFirebase();
  if (!loaded) co_return;
  // The rows take their captions from the maps just loaded, so they need not wait for the models
  // that the next call starts loading.
  PopulateUnlockedItemsUI();
  EquipAllSavedItems();
}

std::string WardrobeManager::ProgressPath() const {
  return "users/" + userId + "/userData/mainData";
}

engine::Async<bool> WardrobeManager::LoadDataFromFirebase() {
  // Emptied before the read and not after it. The previous player's entries go at once, and
  // whatever stands in unlockedItems when the answer arrives was added during the wait, which the
  // merge below relies on.
  unlockedItems.clear();
  equippedItems.clear();
  const std::string user = userId;
  engine::Task<cloud::DocumentSnapshot> pending = db.Document(ProgressPath()).GetSnapshotAsync();
  const engine::Task<cloud::DocumentSnapshot> read = co_await pending;
  // Tested before the result is looked at, so a late failure for the former user ends here too.
  // The maps now belong to the newer user's load and must not be touched.
  if (userId != user) {
    engine::Debug::Log(
        "WardrobeManager: Dropped the wardrobe read for a user no longer signed in.");
    co_return false;
  }
  if (!read.IsCompletedSuccessfully()) {
    engine::Debug::LogError("WardrobeManager: Failed to load the wardrobe: " +
                            FailureOf(read).FullText());
    co_return false;
  }

  const cloud::DocumentSnapshot& snapshot = read.Result();
  // The answer is gathered in local maps, because unlockedItems still holds the unlocks made
  // during the wait. If "hat" was unlocked meanwhile and the document still says false, the merge
  // below turns the local entry to true before the move.
  std::map<std::string, bool> unlocked;
  std::map<int32_t, std::string> equipped;
  if (snapshot.Exists()) {
    const cloud::Value* stored = snapshot.Find("WardrobeItems");
    if (stored && stored->IsMap()) {
      for (const auto& [key, value] : stored->AsMap()) {
        if (value.IsBool()) {
          unlocked[key] = value.AsBool();
        } else {
          // One damaged entry costs only its own item, not the whole wardrobe.
          engine::Debug::LogWarning("WardrobeManager: \"WardrobeItems." + key +
                                    "\" is not a boolean; the item counts as not owned.");
          unlocked[key] = false;
        }
      }
    }
    const cloud::Value* worn = snapshot.Find("EquippedItems");
    if (worn && worn->IsMap()) {
      for (const auto& [key, value] : worn->AsMap()) {
        const std::optional<int32_t> bone = ReadBoneKey(key);
        const std::optional<std::string> id = ReadItemId(value);
        // An entry needs both a readable bone and a readable id, or it is dropped. Keys that spell
        // the same number share one slot: of "7" and "007", the one visited later wins. The bone's
        // range is not tested here; Bone() does that on use.
        if (bone && id) equipped[*bone] = *id;
      }
    }
  } else {
    engine::Debug::LogWarning("WardrobeManager: No Firebase data found, initializing.");
  }
  // Items unlocked while the read was on its way are kept: unlocking is
  // permanent, and the read may have been answered before their save.
  for (const auto& [id, isUnlocked] : unlockedItems)
    if (isUnlocked) unlocked[id] = true;
  unlockedItems = std::move(unlocked);
  equippedItems = std::move(equipped);
  EnsureAllItemsInUnlockedDict();
  co_return true;
}

// Gives each catalogue item an entry without changing those already there. Stored ids that
// allItems does not know stay in the map.
void WardrobeManager::EnsureAllItemsInUnlockedDict() {
  for (const auto& item : allItems)
    if (item && !unlockedItems.contains(item->uniqueID)) unlockedItems[item->uniqueID] = false;
}

void WardrobeManager::PopulateUnlockedItemsUI() {
  engine::Transform* parent = contentParent.get();
  const engine::GameObject* prefab = wardrobeItemPrefab.get();
  if (!parent || !prefab) {
    engine::Debug::LogError(std::string("WardrobeManager: ") +
                            (parent ? "the row template" : "the list container") +
                            " is not set; the list was not built.");
    return;
  }
  // The list is rebuilt whole at each call, so captions and newly unlocked items need no separate
  // update. Row order follows allItems, not the map's sorted keys.
  DestroyChildren(*parent);
  engine::Ref<WardrobeManager> self(this);
  for (const auto& item : allItems) {
    if (!item) continue;
    auto unlocked = unlockedItems.find(item->uniqueID);
    if (unlocked == unlockedItems.end() || !unlocked->second) continue;
    engine::GameObject& rowObject = engine::Instantiate(*prefab, parent);
    // Named after its item, so that the player (and a scenario) can tell
    // the rows apart by name.
    if (!item->id.empty()) rowObject.SetName(item->id);
    auto* row = rowObject.GetComponent<WardrobeItemUI>();
    if (!row) {
      engine::Debug::LogWarning("WardrobeManager: the row template has no WardrobeItemUI.");
      continue;
    }
    if (!item->isWearable)
      if (engine::Text* caption = row->buttonText.get()) caption->text = "Visualize";
    row->Setup(
        item, IsItemEquipped(*item),
        [self](const std::shared_ptr<const WardrobeItemSO>& clicked, WardrobeItemUI&) {
          if (WardrobeManager* manager = self.get()) manager->ToggleEquip(clicked);
        },
        item->isWearable);
  }
}

bool WardrobeManager::IsItemEquipped(const WardrobeItemSO& item) const {
  // The map is keyed by bone, so finding an item means scanning the values.
  for (const auto& [bone, id] : equippedItems)
    if (id == item.uniqueID) return true;
  return false;
}

bool WardrobeManager::IsEquipLoading(const WardrobeItemSO& item) const {
  return running_->loadingEquips.contains(item.uniqueID);
}

void WardrobeManager::ShowPreview(size_t index) {
  engine::RawImage* image = previewImage.get();
  // An index without a texture leaves the image showing what it showed before.
  if (image && index < _renderTextures.size()) image->renderTexture = _renderTextures[index];
}

engine::Transform* WardrobeManager::Bone(int32_t bone) const {
  // Null stands for an index outside the list as well as for a slot whose transform is gone, so
  // callers need one test. With five bones, 0 to 4 can resolve, while -1 and 5 give null.
  if (bone < 0 || static_cast<size_t>(bone) >= BonesHierarchy.size()) return nullptr;
  return BonesHierarchy[static_cast<size_t>(bone)].get();
}

void WardrobeManager::ClearBone(int32_t bone) {
  if (engine::Transform* holder = Bone(bone)) DestroyChildren(*holder);
}

void WardrobeManager::ToggleEquip(const std::shared_ptr<const WardrobeItemSO>& item) {
  if (!item) return;
  DragRotate* rotate = nullptr;
  if (engine::Transform* parent = ObjectParent.get())
    rotate = parent->gameObject().GetComponent<DragRotate>();

  if (item->isWearable) {
    // Its model is on the way: a second click would put a second one on
    // the bone, or take off a model that is about to arrive.
    if (IsEquipLoading(*item)) return;
    if (rotate) rotate->DisableRotation();
    ShowPreview(0);
    if (IsItemEquipped(*item)) {
      // Taking an item off is finished when the call returns, so the save below writes the map
      // without it. Putting one on has to wait for a model, which is why EquipAndSave does its own
      // save and rebuild.
      UnequipItem(*item);
      SaveEquippedToFirebase();
      PopulateUnlockedItemsUI();
    } else {
      EquipAndSave(item);
    }
    return;
  }

  ShowPreview(1);
  engine::Transform* parent = ObjectParent.get();
  if (!parent) {
    engine::Debug::LogError("WardrobeManager: the object view's parent is not set.");
    return;
  }
  // The previous model goes first, so an item without a model leaves the view empty.
  DestroyChildren(*parent);
  if (const engine::GameObject* model = item->ItemObject.Get())
    engine::Instantiate(*model, parent);
  else
    engine::Debug::LogError("WardrobeManager: item " + item->uniqueID + " has no model to show.");
  if (rotate) rotate->EnableRotation();
}

engine::Async<void> WardrobeManager::EquipAndSave(std::shared_ptr<const WardrobeItemSO> item) {
  const std::string user = userId;
  co_await EquipItem(item);
  // Saving writes to the current userId's document, so after a change of user the rest is skipped.
  // EquipItem returns no result: after a failed load the save and rebuild still run, with
  // equippedItems as it then stands.
  if (userId != user) co_return;
  SaveEquippedToFirebase();
  PopulateUnlockedItemsUI();
}

engine::Async<void> WardrobeManager::EquipItem(std::shared_ptr<const WardrobeItemSO> item) {
  if (!item) co_return;
  const int32_t bone = item->ItemBone;
  engine::Transform* holder = Bone(bone);
  if (!holder) co_return;
  DestroyChildren(*holder);

  const std::string user = userId;
  const std::string id = item->uniqueID;
  // A multiset, because one id can be loading twice, for instance when a new player's restore asks
  // for an item whose load for the former player is still pending.
  running_->loadingEquips.insert(id);
  engine::Task<engine::Ref<engine::GameObject>> pending =
      item->ItemObjectReference.InstantiateAsync(holder);
  const engine::Task<engine::Ref<engine::GameObject>> placed = co_await pending;
  // Erases one entry by iterator; erasing by value would remove both of two pending loads and make
  // IsEquipLoading answer false too early. It comes before the early returns, so a failed or
  // dropped load cannot leave the item blocked for clicks.
  running_->loadingEquips.erase(running_->loadingEquips.find(id));

  // A completed task is not enough: its Ref is empty if the object was destroyed in the meantime.
  engine::GameObject* model = placed.IsCompletedSuccessfully() ? placed.Result().get() : nullptr;
  if (!model) {
    const engine::Error error = placed.IsCompletedSuccessfully()
                                    ? engine::Error("not-found", "the model is gone")
                                    : FailureOf(placed);
    engine::Debug::LogError("WardrobeManager: Failed to equip item " + id + ": " +
                            error.FullText());
    co_return;
  }
  if (userId != user) {
    // Asked for by the player before; this player's avatar was restored
    // without it.
    engine::Destroy(*model);
    co_return;
  }
  model->SetLayer(kPreviewLayer);
  // The bone is looked up again, as its transform may have gone during the wait. Two items for one
  // bone can load at the same time, and the later arrival wins: if B lands on bone 3 and then A
  // does, A's pass destroys B's model and the line below replaces B's id.
  if (engine::Transform* bearer = Bone(bone)) {
    for (engine::Transform* child : std::vector<engine::Transform*>(bearer->children()))
      if (&child->gameObject() != model) engine::Destroy(child->gameObject());
  }
  equippedItems[bone] = id;
}

void WardrobeManager::UnequipItem(const WardrobeItemSO& item) {
  bool removed = false;
  // Goes through the whole map, since one id can stand under several bones. An item stored under 2
  // whose ItemBone is 5 gains a second entry at 5 when it is restored, and both must go.
  for (auto entry = equippedItems.begin(); entry != equippedItems.end();) {
    if (entry->second == item.uniqueID) {
      ClearBone(entry->first);
      // erase returns the next entry, so the iterator advances only in the other branch.
      entry = equippedItems.erase(entry);
      removed = true;
    } else {
      ++entry;
    }
  }
  if (removed) engine::Debug::Log("Unequipped " + item.ItemName + ".");
}

void WardrobeManager::EquipAllSavedItems() {
  // EquipItem writes to equippedItems once its model is in place, so the loop walks a copy.
  const std::map<int32_t, std::string> saved = equippedItems;
  for (size_t bone = 0; bone < BonesHierarchy.size(); ++bone) ClearBone(static_cast<int32_t>(bone));
  // A model goes to its item's ItemBone and not to the stored key, so an id stored under two bones
  // must be loaded only once.
  std::set<std::string> restored;
  for (const auto& [bone, id] : saved) {
    if (restored.contains(id)) continue;
    for (const auto& item : allItems) {
      if (!item || item->uniqueID != id) continue;
      if (item->isWearable) {
        restored.insert(id);
        // Not awaited, so one slow model does not hold up the others.
        EquipItem(item);
      }
      // The first catalogue item with the id decides. Ids that are unknown or not wearable are
      // passed over, but their entries stay in equippedItems.
      break;
    }
  }
}

void WardrobeManager::UnlockItem(const WardrobeItemSO& item) {
  // operator[] adds a missing id as false, so an item never seen before counts as newly unlocked.
  bool& unlocked = unlockedItems[item.uniqueID];
  const bool wasUnlocked = unlocked;
  unlocked = true;
  SaveUnlockStateToFirebase(item.uniqueID, true);
  PopulateUnlockedItemsUI();
  // Raised last, so listeners find the map and the rows already updated. Saving and rebuilding
  // also happen for an item unlocked earlier; only the event is held back.
  if (!wasUnlocked) EventManager::TriggerEvent(GameEvents::WardrobeItemUnlocked);
}

bool WardrobeManager::CanSave(const std::string& what) const {
  // userId is set when a load starts, so a save made while the read is still on its way passes.
  if (!userId.empty()) return true;
  engine::Debug::LogError("WardrobeManager: No player's wardrobe is loaded; " + what +
                          " was not saved.");
  return false;
}

void WardrobeManager::SaveUnlockStateToFirebase(const std::string& uniqueID, bool state) {
  if (!CanSave("item " + uniqueID)) return;
  cloud::Map entry;
  entry.Set(uniqueID, state);
  cloud::Map fields;
  fields.Set("WardrobeItems", cloud::Value(std::move(entry)));
  // The map carries a single key and is merged, so the player's other entries in "WardrobeItems"
  // stay as they are.
  db.Document(ProgressPath())
      .SetAsync(std::move(fields), cloud::SetOptions::MergeAll())
      .ContinueWithOnMainThread([uniqueID](const engine::Task<void>& write) {
        // The callback captures the id by value and nothing of the manager, so it may run after
        // the manager is gone.
        if (write.IsCompletedSuccessfully()) return;
        engine::Debug::LogError("WardrobeManager: Failed to save item " + uniqueID + ": " +
                                FailureOf(write).FullText());
      });
}

void WardrobeManager::SaveEquippedToFirebase() {
  if (!CanSave("the equipped items")) return;
  cloud::Map equipped;
  for (const auto& [bone, id] : equippedItems) equipped.Set(std::to_string(bone), id);
  cloud::Map fields;
  fields.Set("EquippedItems", cloud::Value(std::move(equipped)));
  // Naming the field replaces it as a whole, which is how a bone that was emptied disappears from
  // the document. If 2 and 5 were worn and 2 is taken off, the map written holds only "5"; merging
  // key by key would leave "2" behind.
  db.Document(ProgressPath())
      .SetAsync(std::move(fields), cloud::SetOptions::MergeFields({"EquippedItems"}))
      .ContinueWithOnMainThread([](const engine::Task<void>& write) {
        if (write.IsCompletedSuccessfully()) return;
        engine::Debug::LogError("WardrobeManager: Failed to save the equipped items: " +
                                FailureOf(write).FullText());
      });
}

engine::Task<bool> WardrobeManager::IsItemUnlockedInFirebase(const std::string& uniqueID) {
  if (userId.empty()) {
    engine::Debug::LogWarning("User not logged in.");
    return engine::Task<bool>::FromResult(false);
  }
  // The callback's copy settles the task returned below, and each of its paths sets the result
  // once. It does not touch unlockedItems, so the list is unaffected by the answer.
  engine::TaskCompletionSource<bool> answer;
  db.Document(ProgressPath())
      .GetSnapshotAsync()
      .ContinueWithOnMainThread([answer,
                                 uniqueID](const engine::Task<cloud::DocumentSnapshot>& read) {
        if (!read.IsCompletedSuccessfully()) {
          engine::Debug::LogError("Error checking item " + uniqueID +
                                  " in Firebase: " + FailureOf(read).FullText());
          answer.SetResult(false);
          return;
        }
        const cloud::DocumentSnapshot& snapshot = read.Result();
        const cloud::Value* items = snapshot.Exists() ? snapshot.Find("WardrobeItems") : nullptr;
        const cloud::Value* entry =
            items && items->IsMap() ? items->AsMap().Find(uniqueID) : nullptr;
        // Strict like the load: a missing entry, the text "true" or the number 1 all answer false.
        answer.SetResult(entry && entry->IsBool() && entry->AsBool());
      });
  return answer.GetTask();
}

}  // namespace game
