#include "game/arhunt/object_collectible_script.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "cloud/faults.h"
#include "device/device.h"
#include "engine/core/engine.h"
#include "engine/physics/sphere_collider.h"
#include "game/progression/event_manager.h"
#include "game/progression/game_events.h"
#include "game/shell/notification_manager.h"
#include "tests/game/progression/wardrobe_test_fixture.h"

namespace wardrobe_test {
namespace {

using cloud::Map;
using game::ObjectCollectibleScript;

// The hunt runs the object's start-up routine on itself.
class Spawner : public engine::Component {};

class ObjectCollectibleScriptTest : public WardrobeFixture {
 protected:
  void SetUp() override {
    WardrobeFixture::SetUp();
    notifications_ =
        &GameObject::Create("NotificationManager").AddComponent<game::NotificationManager>();
    game::EventManager::Subscribe(game::GameEvents::WardrobeItemUnlocked,
                                  [this](const std::any&) { ++unlockEvents_; });
    spawner_ = &GameObject::Create("AR Spawner").AddComponent<Spawner>();
  }

  // A signed-in player whose wardrobe has loaded from `progress`.
  WardrobeManager& Player(Map progress) {
    uid_ = SignUp();
    EXPECT_FALSE(uid_.empty());
    Seed(ProgressPath(uid_), std::move(progress));
    WardrobeManager& manager = AddWardrobe();
    EXPECT_TRUE(WaitLoaded(manager));
    return manager;
  }

  // A copy of the map object as the hunt places it: a trigger volume, the
  // model's anchor, the item set, the routine started on the spawner.
  ObjectCollectibleScript& Place(const Item& item, engine::Vector3 at = {100, 0, 0}) {
    GameObject& object = GameObject::Create("WardrobeObject");
    object.transform().SetPosition(at);
    auto& volume = object.AddComponent<engine::SphereCollider>();
    volume.radius = 5;
    volume.isTrigger = true;
    GameObject& anchor = GameObject::Create("Mesh");
    anchor.transform().SetParent(&object.transform(), false);
    auto& script = object.AddComponent<ObjectCollectibleScript>();
    script.meshParent = anchor.transform();
    script._wardrobeItem = item;
    spawner_->StartCoroutine(script.InitializeObject());
    return script;
  }

  // The player's marker, far from everything until it walks somewhere.
  GameObject& Marker(const std::string& tag = "Player") {
    GameObject& marker = GameObject::Create("Marker");
    marker.SetTag(tag);
    marker.transform().SetPosition({-500, 0, 0});
    auto& body = marker.AddComponent<engine::SphereCollider>();
    body.radius = 2;
    body.isTrigger = true;
    return marker;
  }

  std::vector<std::string> Models(const ObjectCollectibleScript& script) const {
    return ModelsOn(*script.meshParent);
  }

  device::NotificationService& Notices() { return device::Device::Instance().Notifications(); }

  game::NotificationManager* notifications_ = nullptr;
  Spawner* spawner_ = nullptr;
  int unlockEvents_ = 0;
};

// Owned by the time the object asks (collected on another phone since the
// hunt's own question): the object goes without showing its model.
// Otherwise its model appears under the anchor.
TEST_F(ObjectCollectibleScriptTest, TheObjectAsksAgainAndShowsTheModelOnlyWhenNotOwned) {
  Player(Map{{"WardrobeItems", Map{{"100001", true}}}});
  engine::Ref<ObjectCollectibleScript> owned(&Place(fez_));
  engine::Ref<ObjectCollectibleScript> missing(&Place(lantern_));
  ASSERT_TRUE(
      WaitFor([&] { return !owned && missing && !Models(*missing).empty(); }, "both answers"));
  EXPECT_EQ(Models(*missing), std::vector<std::string>{"Lantern (model)"});
  EXPECT_EQ(GameObject::Find("Fez (model)"), nullptr);
}

// The marker walking in collects the item: unlocked and saved, a row on
// the wardrobe's list, "New Object!" when system notifications are on,
// and the object gone. Something else walking in does nothing.
TEST_F(ObjectCollectibleScriptTest, TheMarkerCollectsTheItemAndNothingElseDoes) {
  WardrobeManager& manager = Player(Map{{"WardrobeItems", Map{{"100004", true}}}});
  Step(2);  // the notification permission is granted
  GameObject& stranger = Marker("Untagged");
  GameObject& marker = Marker();
  struct Case {
    const Item& item;
    bool notificationsOn;
  };
  for (const Case& c : {Case{fez_, true}, Case{glasses_, false}}) {
    SCOPED_TRACE(c.item->id);
    notifications_->notificationsEnabled = c.notificationsOn;
    engine::Ref<ObjectCollectibleScript> object(&Place(c.item));
    ASSERT_TRUE(WaitFor([&] { return !Models(*object).empty(); }, "the model"));

    stranger.transform().SetPosition({100, 0, 0});
    Step(3);
    ASSERT_TRUE(object) << "a contact by another tag collects nothing";
    EXPECT_FALSE(manager.unlockedItems.at(c.item->uniqueID));
    stranger.transform().SetPosition({-500, 0, 0});

    const int before = Notices().ScheduledCount();
    marker.transform().SetPosition({100, 0, 0});
    Step(2);
    EXPECT_FALSE(object) << "collected, the object leaves the map";
    EXPECT_TRUE(manager.unlockedItems.at(c.item->uniqueID));
    EXPECT_TRUE(RowOf(c.item));
    EXPECT_EQ(Notices().ScheduledCount() - before, c.notificationsOn ? 1 : 0);
    marker.transform().SetPosition({-500, 0, 0});
    Step();
  }
  EXPECT_TRUE(
      WaitStored("WardrobeItems", Map{{"100004", true}, {"100001", true}, {"100002", true}}));
  EXPECT_EQ(unlockEvents_, 2);

  Notices().ClearTray();
  Step(5 * 60 + 1);
  ASSERT_EQ(Notices().Tray().size(), 1u);
  EXPECT_EQ(Notices().Tray()[0].notification.title, "New Object!");
  EXPECT_EQ(Notices().Tray()[0].notification.text, "You've just collected w-fez asset")
      << "the asset's name, not the item's";
}

// A contact before the ownership answer already collects; the answer then
// finds the object gone and shows nothing. Two of the marker's volumes
// touching at once collect it once.
TEST_F(ObjectCollectibleScriptTest, AnEarlyOrDoubleContactCollectsOnce) {
  WardrobeManager& manager = Player(Map{{"WardrobeItems", Map{}}});
  Step(2);
  GameObject& marker = Marker();
  auto& second = marker.AddComponent<engine::SphereCollider>();
  second.radius = 3;
  second.isTrigger = true;

  cloud::Faults::DelayNext("documents.get", ProgressPath(uid_), 30);
  const int before = Notices().ScheduledCount();
  engine::Ref<ObjectCollectibleScript> object(&Place(fez_));
  marker.transform().SetPosition({100, 0, 0});
  Step(2);
  EXPECT_FALSE(object);
  EXPECT_TRUE(manager.unlockedItems.at("100001"));
  EXPECT_EQ(unlockEvents_, 1);
  EXPECT_EQ(Notices().ScheduledCount() - before, 1);
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-fez", "Equip"}}));

  Step(40);  // the answer arrives for an object that is gone
  EXPECT_EQ(GameObject::Find("Fez (model)"), nullptr);
  EXPECT_EQ(unlockEvents_, 1);
}

}  // namespace
}  // namespace wardrobe_test
