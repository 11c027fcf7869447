// A signed-in player's phone with a wardrobe as a scene wires it: five
// items (three wearable, two of them on bone 0, and two only shown in the
// object view) with one-object models, an avatar with two bones, the list
// with its row template, the object view's parent with its DragRotate, the
// preview image and its two render textures. The manager's object is
// built inactive, wired, then activated, so its start-up sees every field.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cloud/faults.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "engine/render/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progression/drag_rotate.h"
#include "game/progression/wardrobe_item_ui.h"
#include "game/progression/wardrobe_manager.h"
#include "tests/support/player_fixture.h"

namespace wardrobe_test {

using engine::GameObject;
using game::WardrobeItemSO;
using game::WardrobeItemUI;
using game::WardrobeManager;

using Item = std::shared_ptr<const WardrobeItemSO>;

// A row as the player sees it: whose it is and what its button says.
struct Row {
  std::string id;
  std::string caption;
  bool operator==(const Row&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << row.id << " [" << row.caption << "]";
}

class WardrobeFixture : public testing_support::PlayerFixture {
 protected:
  static Item MakeItem(const std::string& id, const std::string& uniqueID, const std::string& name,
                       int bone, bool wearable) {
    auto item = std::make_shared<WardrobeItemSO>();
    item->id = id;
    item->name = id + " asset";
    item->uniqueID = uniqueID;
    item->ItemName = name;
    item->ItemBone = bone;
    item->isWearable = wearable;
    item->ItemObject = engine::TemplateRef("t/" + id);
    item->ItemObjectReference = engine::AssetReference(wearable ? "t/" + id + "-worn" : "t/" + id);
    return item;
  }

  void SetUp() override {
    PlayerFixture::SetUp();
    for (const Item& item : items_) {
      Template(item->ItemObject.key(), item->ItemName + " (model)");
      Template(item->ItemObjectReference.key(), item->ItemName + " (worn)");
    }
  }
  void TearDown() override {
    cloud::Faults::Clear();
    PlayerFixture::TearDown();
  }

  void Template(const std::string& key, const std::string& name) {
    engine::TemplateRegistry::GetOrBuild(key,
                                         [&]() -> GameObject& { return GameObject::Create(name); });
  }

  GameObject& RowTemplate() {
    return engine().Instantiation().BuildTemplate([]() -> GameObject& {
      GameObject& row = GameObject::CreateWith<engine::RectTransform>("Row");
      auto& ui = row.AddComponent<WardrobeItemUI>();
      auto child = [&](const char* name, engine::Transform& parent) -> GameObject& {
        GameObject& object = GameObject::CreateWith<engine::RectTransform>(name);
        object.transform().SetParent(&parent, false);
        return object;
      };
      ui.itemName = child("Name", row.transform()).AddComponent<engine::Text>();
      ui.itemImage = child("Icon", row.transform()).AddComponent<engine::Image>();
      GameObject& button = child("Button", row.transform());
      ui.equipButton = button.AddComponent<engine::Button>();
      ui.buttonText = child("Caption", button.transform()).AddComponent<engine::Text>();
      return row;
    });
  }

  // The whole wardrobe under one root, so a case can remove it at once.
  WardrobeManager& AddWardrobe() {
    root_ = &GameObject::Create("Wardrobe");
    auto under = [&](const std::string& name) -> GameObject& {
      GameObject& object = GameObject::Create(name);
      object.transform().SetParent(&root_->transform(), false);
      return object;
    };
    bones_ = {&under("Bone0").transform(), &under("Bone1").transform()};
    list_ = &under("List").transform();
    GameObject& objectParent = under("ObjectParent");
    rotate_ = &objectParent.AddComponent<game::DragRotate>();
    rotate_->target = objectParent.transform();
    rotate_->EnableRotation();
    preview_ =
        &GameObject::CreateWith<engine::RectTransform>("Preview").AddComponent<engine::RawImage>();
    preview_->transform().SetParent(&root_->transform(), false);
    textures_ = {engine::RenderTexture::Create(8, 8), engine::RenderTexture::Create(8, 8)};

    GameObject& object = under("WardrobeManager");
    object.SetActive(false);
    auto& manager = object.AddComponent<WardrobeManager>();
    for (engine::Transform* bone : bones_) manager.BonesHierarchy.emplace_back(bone);
    manager.contentParent = list_;
    manager.wardrobeItemPrefab = rowTemplate_ ? rowTemplate_ : (rowTemplate_ = &RowTemplate());
    manager.allItems = items_;
    manager.ObjectParent = objectParent.transform();
    manager.previewImage = *preview_;
    manager._renderTextures = textures_;
    object.SetActive(true);
    return manager;
  }

  // Removes the wardrobe and waits for the end of the frame, so a new one
  // can become Instance.
  void RemoveWardrobe() {
    if (root_) engine::Destroy(*root_);
    root_ = nullptr;
    Step();
  }

  // Until the load has filled the maps: every item then has an entry.
  bool WaitLoaded(WardrobeManager& manager) {
    return WaitFor([&] { return manager.unlockedItems.size() >= items_.size(); },
                   "the wardrobe's load");
  }
  // Until no equip is in flight.
  bool WaitEquips(WardrobeManager& manager) {
    return WaitFor(
        [&] {
          return std::none_of(items_.begin(), items_.end(),
                              [&](const Item& item) { return manager.IsEquipLoading(*item); });
        },
        "the models");
  }

  static std::vector<GameObject*> Live(const engine::Transform& parent) {
    std::vector<GameObject*> live;
    for (engine::Transform* child : parent.children())
      if (!child->gameObject().IsPendingDestroy()) live.push_back(&child->gameObject());
    return live;
  }
  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    for (GameObject* object : Live(*list_)) {
      auto* ui = object->GetComponent<WardrobeItemUI>();
      rows.push_back({ui && ui->myItem ? ui->myItem->id : "?",
                      ui && ui->buttonText ? ui->buttonText->text : "?"});
    }
    return rows;
  }
  // The row of `item`, or nullptr (and a failure).
  WardrobeItemUI* RowOf(const Item& item) {
    for (GameObject* object : Live(*list_)) {
      auto* ui = object->GetComponent<WardrobeItemUI>();
      if (ui && ui->myItem == item) return ui;
    }
    ADD_FAILURE() << "no row of " << item->id;
    return nullptr;
  }
  void Click(const Item& item) {
    if (WardrobeItemUI* row = RowOf(item)) row->equipButton->onClick.Invoke();
  }

  std::vector<std::string> ModelsOn(const engine::Transform& parent) const {
    std::vector<std::string> names;
    for (GameObject* object : Live(parent)) names.push_back(object->name());
    return names;
  }
  std::vector<std::string> ModelsOn(int bone) const { return ModelsOn(*bones_.at(bone)); }

  // The stored "EquippedItems" (a missing field reads as "absent").
  cloud::Value StoredField(const std::string& field) {
    cloud::DocumentSnapshot snapshot = Read(ProgressPath(uid_));
    const cloud::Value* value = snapshot.Exists() ? snapshot.Find(field) : nullptr;
    return value ? *value : cloud::Value("absent");
  }
  bool WaitStored(const std::string& field, const cloud::Value& expected) {
    return WaitFor([&] { return StoredField(field) == expected; }, "the stored " + field);
  }

  const Item fez_ = MakeItem("w-fez", "100001", "Fez", 0, true);
  const Item glasses_ = MakeItem("w-glasses", "100002", "Glasses", 1, true);
  const Item cap_ = MakeItem("w-cap", "100003", "Cap", 0, true);
  const Item lantern_ = MakeItem("w-lantern", "100004", "Lantern", 0, false);
  const Item teapot_ = MakeItem("w-teapot", "100005", "Teapot", 0, false);
  const std::vector<Item> items_{fez_, glasses_, cap_, lantern_, teapot_};

  std::string uid_;
  GameObject* root_ = nullptr;
  GameObject* rowTemplate_ = nullptr;
  std::vector<engine::Transform*> bones_;
  engine::Transform* list_ = nullptr;
  game::DragRotate* rotate_ = nullptr;
  engine::RawImage* preview_ = nullptr;
  std::vector<std::shared_ptr<engine::RenderTexture>> textures_;
};

}  // namespace wardrobe_test
