#include "game/progression/wardrobe_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cloud/faults.h"
#include "game/progression/event_manager.h"
#include "game/progression/game_events.h"
#include "tests/game/progression/wardrobe_test_fixture.h"

namespace wardrobe_test {
namespace {

using cloud::Map;
using cloud::Value;
using engine::LogLevel;

constexpr const char* kNoData = "WardrobeManager: No Firebase data found, initializing.";

class WardrobeManagerTest : public WardrobeFixture {
 protected:
  void SignUpAndSeed(std::optional<Map> progress) {
    uid_ = SignUp();
    ASSERT_FALSE(uid_.empty());
    if (progress) Seed(ProgressPath(uid_), *progress);
  }

  // The player's progress document as a case needs it (nullopt: none),
  // and whether the next read of it fails.
  void SetProgress(const std::optional<Map>& document, bool failNextRead) {
    if (document) {
      Seed(ProgressPath(uid_), *document);
    } else {
      auto gone = Docs().Document(ProgressPath(uid_)).DeleteAsync();
      ASSERT_TRUE(WaitFor([&] { return gone.IsCompleted(); }));
    }
    if (failNextRead)
      cloud::Faults::FailNext("documents.get", ProgressPath(uid_),
                              engine::Error("unavailable", "offline"));
  }

  std::set<std::string> Unlocked(const WardrobeManager& manager) const {
    std::set<std::string> ids;
    for (const auto& [id, unlocked] : manager.unlockedItems)
      if (unlocked) ids.insert(id);
    return ids;
  }

  int Count(LogLevel level, const std::string& text) const {
    int n = 0;
    for (const auto& line : log_.Texts(level)) n += line == text;
    return n;
  }
};

// What each stored shape of the two fields gives: the unlocked ids, the
// equipped map, the rows with their captions and the models the restore
// puts on the bones.
TEST_F(WardrobeManagerTest, LoadTable) {
  SignUpAndSeed(std::nullopt);
  struct Case {
    const char* what;
    std::optional<Map> document;  // nullopt: no document
    std::set<std::string> unlocked;
    std::map<int32_t, std::string> equipped;
    std::vector<Row> rows;
    std::vector<std::string> bone0, bone1;
    std::string logged = "";  // a warning or error it logs
    bool failRead = false;
  };
  const Case cases[] = {
      {"no document", std::nullopt, {}, {}, {}, {}, {}, kNoData},
      {"no wardrobe field", Map{{"level", 2}}, {}, {}, {}, {}, {}},
      {"the field is not a map", Map{{"WardrobeItems", "everything"}}, {}, {}, {}, {}, {}},
      {"unlocked items, listed in the game's order",
       Map{{"WardrobeItems",
            Map{{"100004", true}, {"100002", false}, {"100001", true}, {"555555", true}}}},
       {"100001", "100004", "555555"},
       {},
       {{"w-fez", "Equip"}, {"w-lantern", "Visualize"}},
       {},
       {}},
      {"a value that is not a boolean costs only its own item",
       Map{{"WardrobeItems", Map{{"100001", "yes"}, {"100004", true}}}},
       {"100004"},
       {},
       {{"w-lantern", "Visualize"}},
       {},
       {},
       "WardrobeManager: \"WardrobeItems.100001\" is not a boolean; the item counts as not "
       "owned."},
      {"equipped items: keys that are no bone number are passed over",
       Map{{"WardrobeItems", Map{{"100001", true}, {"100002", true}}},
           {"EquippedItems",
            Map{{"0", "100001"}, {"1", 100002}, {"one", "100003"}, {"-1", "100005"}, {"2x", "1"}}}},
       {"100001", "100002"},
       {{-1, "100005"}, {0, "100001"}, {1, "100002"}},
       {{"w-fez", "Unequip"}, {"w-glasses", "Unequip"}},
       {"Fez (worn)"},
       {"Glasses (worn)"}},
      {"the read fails",
       Map{{"WardrobeItems", Map{{"100001", true}}}},
       {},
       {},
       {},
       {},
       {},
       "WardrobeManager: Failed to load the wardrobe: unavailable: offline",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    SetProgress(c.document, c.failRead);

    WardrobeManager& manager = AddWardrobe();
    if (c.failRead) {
      ASSERT_TRUE(WaitFor([&] { return log_.ContainsSubstring(c.logged); }));
    } else {
      ASSERT_TRUE(WaitLoaded(manager));
      ASSERT_TRUE(WaitEquips(manager));
      if (!c.logged.empty()) {
        EXPECT_TRUE(log_.Contains(c.logged)) << c.logged;
      }
    }
    Step();
    EXPECT_EQ(Unlocked(manager), c.unlocked);
    EXPECT_EQ(manager.equippedItems, c.equipped);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(ModelsOn(0), c.bone0);
    EXPECT_EQ(ModelsOn(1), c.bone1);
    for (const auto& model : Live(*bones_[0]))
      EXPECT_EQ(model->layer(), WardrobeManager::kPreviewLayer);
    if (!c.document) {
      EXPECT_FALSE(Read(ProgressPath(uid_)).Exists()) << "nothing is written";
    }
    RemoveWardrobe();
  }
}

// The restore empties every bone first (so no model of an earlier load or
// player stays on the avatar), then wears each stored wearable item on its
// own bone; an item that is not wearable is not put on.
TEST_F(WardrobeManagerTest, RestoreEmptiesTheBonesThenWearsTheStoredWearableItems) {
  SignUpAndSeed(Map{{"WardrobeItems", Map{{"100002", true}, {"100004", true}}},
                    {"EquippedItems", Map{{"0", "100004"}, {"1", "100002"}, {"3", "123456"}}}});
  WardrobeManager& manager = AddWardrobe();
  for (engine::Transform* bone : bones_)
    GameObject::Create("Old model").transform().SetParent(bone, false);
  ASSERT_TRUE(WaitLoaded(manager));
  ASSERT_TRUE(WaitEquips(manager));
  Step();
  EXPECT_EQ(ModelsOn(0), std::vector<std::string>{});
  EXPECT_EQ(ModelsOn(1), std::vector<std::string>{"Glasses (worn)"});
}

TEST_F(WardrobeManagerTest, UnlockingAddsOneRowMergesOneKeyAndRaisesTheEventOnce) {
  SignUpAndSeed(Map{{"level", 3}, {"WardrobeItems", Map{{"100004", true}, {"777777", false}}}});
  int raised = 0;
  game::EventManager::Subscribe(game::GameEvents::WardrobeItemUnlocked,
                                [&](const std::any&) { ++raised; });
  WardrobeManager& manager = AddWardrobe();
  ASSERT_TRUE(WaitLoaded(manager));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-lantern", "Visualize"}}));

  manager.UnlockItem(*fez_);
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-fez", "Equip"}, {"w-lantern", "Visualize"}}));
  ASSERT_TRUE(
      WaitStored("WardrobeItems", Map{{"100004", true}, {"777777", false}, {"100001", true}}));
  EXPECT_EQ(StoredField("level"), Value(3));
  EXPECT_EQ(raised, 1);

  manager.UnlockItem(*fez_);
  manager.UnlockItem(*lantern_);
  EXPECT_EQ(raised, 1) << "only an item not unlocked before raises the event";
  EXPECT_EQ(Rows().size(), 2u);

  // A failed save is logged; the unlock stays in memory and on the list.
  cloud::Faults::FailNext("documents.set", ProgressPath(uid_),
                          engine::Error("unavailable", "offline"));
  manager.UnlockItem(*glasses_);
  ASSERT_TRUE(WaitFor([&] {
    return log_.ContainsSubstring("WardrobeManager: Failed to save item 100002: unavailable");
  }));
  EXPECT_TRUE(manager.unlockedItems.at("100002"));
  EXPECT_EQ(Rows().size(), 3u);
}

// Without a signed-in player's wardrobe an unlock stays in memory and on
// the list, but nothing is written; the next player's load replaces it.
TEST_F(WardrobeManagerTest, AnUnlockWithoutAPlayerWritesNothingAndDoesNotReachTheNextPlayer) {
  WardrobeManager& manager = AddWardrobe();
  Step(3);
  manager.UnlockItem(*fez_);
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "WardrobeManager: No player's wardrobe is loaded; item 100001 was "
                            "not saved."));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-fez", "Equip"}}));

  uid_ = SignUp();  // the sign-in reloads the wardrobe for this player
  ASSERT_TRUE(WaitFor([&] { return log_.Contains(kNoData); }));
  Step();
  EXPECT_EQ(Rows(), std::vector<Row>{});
  EXPECT_FALSE(Read(ProgressPath(uid_)).Exists());
}

// A wearable row: the model arrives on its bone on the preview layer, the
// stored map names it and the row says "Unequip"; a second click takes it
// off and removes the stored key. A second item for the same bone replaces
// the first.
TEST_F(WardrobeManagerTest, AWearableRowPutsTheItemOnAndTakesItOff) {
  SignUpAndSeed(Map{{"WardrobeItems", Map{{"100001", true}, {"100003", true}}}});
  WardrobeManager& manager = AddWardrobe();
  ASSERT_TRUE(WaitLoaded(manager));

  Click(fez_);
  EXPECT_EQ(preview_->renderTexture, textures_[0]) << "the avatar view";
  EXPECT_FALSE(rotate_->rotationEnabled);
  ASSERT_TRUE(WaitEquips(manager));
  Step();
  EXPECT_EQ(ModelsOn(0), std::vector<std::string>{"Fez (worn)"});
  EXPECT_EQ(Live(*bones_[0]).front()->layer(), 7);
  EXPECT_TRUE(WaitStored("EquippedItems", Map{{"0", "100001"}}));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-fez", "Unequip"}, {"w-cap", "Equip"}}));

  Click(fez_);
  Step();
  EXPECT_EQ(ModelsOn(0), std::vector<std::string>{});
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "Unequipped Fez."));
  EXPECT_TRUE(WaitStored("EquippedItems", Map{}));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-fez", "Equip"}, {"w-cap", "Equip"}}));

  Click(fez_);
  ASSERT_TRUE(WaitEquips(manager));
  Click(cap_);
  ASSERT_TRUE(WaitEquips(manager));
  Step();
  EXPECT_EQ(ModelsOn(0), std::vector<std::string>{"Cap (worn)"});
  EXPECT_TRUE(WaitStored("EquippedItems", Map{{"0", "100003"}}));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-fez", "Equip"}, {"w-cap", "Unequip"}}));
}

// Clicks while a model is on its way: two items for one bone asked for in
// the same frame leave one model, the last one asked for; a click on an
// item whose model is still coming is ignored, so the stored state and
// the avatar never part ways.
TEST_F(WardrobeManagerTest, OneModelABoneAndNoClickOnAModelOnItsWay) {
  SignUpAndSeed(Map{{"WardrobeItems", Map{{"100001", true}, {"100003", true}}},
                    {"EquippedItems", Map{{"0", "100001"}}}});
  WardrobeManager& manager = AddWardrobe();
  // The rows are built in the frame the restore asks for the fez's model.
  ASSERT_TRUE(WaitFor([&] { return !Rows().empty(); }));
  ASSERT_TRUE(manager.IsEquipLoading(*fez_));
  Click(fez_);  // "Unequip", but the model has not arrived
  ASSERT_TRUE(WaitEquips(manager));
  Step();
  EXPECT_EQ(ModelsOn(0), std::vector<std::string>{"Fez (worn)"});
  EXPECT_EQ(manager.equippedItems, (std::map<int32_t, std::string>{{0, "100001"}}));
  EXPECT_EQ(StoredField("EquippedItems"), Value(Map{{"0", "100001"}}));

  manager.ToggleEquip(cap_);
  manager.ToggleEquip(fez_);  // already worn: taken off
  manager.ToggleEquip(fez_);
  manager.ToggleEquip(cap_);  // on its way: ignored
  ASSERT_TRUE(WaitEquips(manager));
  Step();
  EXPECT_EQ(ModelsOn(0), std::vector<std::string>{"Fez (worn)"});
  EXPECT_EQ(manager.equippedItems, (std::map<int32_t, std::string>{{0, "100001"}}));
  EXPECT_TRUE(WaitStored("EquippedItems", Map{{"0", "100001"}}));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-fez", "Unequip"}, {"w-cap", "Equip"}}));
}

// A stored entry on another bone than the item's own (older content, or
// another device's) can still be taken off: from every bone that holds it.
TEST_F(WardrobeManagerTest, UnequipTakesTheItemOffWhicheverBoneHoldsIt) {
  SignUpAndSeed(
      Map{{"WardrobeItems", Map{{"100001", true}}}, {"EquippedItems", Map{{"1", "100001"}}}});
  WardrobeManager& manager = AddWardrobe();
  ASSERT_TRUE(WaitLoaded(manager));
  ASSERT_TRUE(WaitEquips(manager));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-fez", "Unequip"}}));

  Click(fez_);
  Step();
  EXPECT_FALSE(manager.IsItemEquipped(*fez_));
  EXPECT_EQ(ModelsOn(0), std::vector<std::string>{});
  EXPECT_EQ(ModelsOn(1), std::vector<std::string>{});
  EXPECT_EQ(Count(LogLevel::Info, "Unequipped Fez."), 1);
  EXPECT_TRUE(WaitStored("EquippedItems", Map{}));
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-fez", "Equip"}}));
}

TEST_F(WardrobeManagerTest, AnItemThatIsNotWornIsShownAloneInTheObjectView) {
  SignUpAndSeed(Map{{"WardrobeItems", Map{{"100001", true}, {"100004", true}, {"100005", true}}}});
  WardrobeManager& manager = AddWardrobe();
  ASSERT_TRUE(WaitLoaded(manager));
  rotate_->DisableRotation();
  const std::vector<GameObject*> rows = Live(*list_);
  engine::Transform& objectParent = *manager.ObjectParent;

  Click(lantern_);
  EXPECT_EQ(preview_->renderTexture, textures_[1]) << "the object view";
  EXPECT_TRUE(rotate_->rotationEnabled);
  Click(teapot_);
  Step();
  EXPECT_EQ(ModelsOn(objectParent), std::vector<std::string>{"Teapot (model)"});
  EXPECT_EQ(Live(*list_), rows) << "the list is not rebuilt";

  Click(fez_);  // back to the avatar view; the object view keeps its model
  ASSERT_TRUE(WaitEquips(manager));
  EXPECT_EQ(preview_->renderTexture, textures_[0]);
  EXPECT_FALSE(rotate_->rotationEnabled);
  EXPECT_EQ(ModelsOn(objectParent), std::vector<std::string>{"Teapot (model)"});
  EXPECT_TRUE(WaitStored("EquippedItems", Map{{"0", "100001"}})) << "only the worn item is saved";
}

TEST_F(WardrobeManagerTest, OwnershipQuestionTable) {
  // Before a player's wardrobe is loaded there is nobody to ask about.
  {
    WardrobeManager& manager = AddWardrobe();
    auto answer = Wait(manager.IsItemUnlockedInFirebase("100001"));
    EXPECT_TRUE(answer.IsCompletedSuccessfully());
    EXPECT_FALSE(answer.Result());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "User not logged in."));
    RemoveWardrobe();
  }
  SignUpAndSeed(std::nullopt);
  WardrobeManager& manager = AddWardrobe();
  ASSERT_TRUE(WaitLoaded(manager));
  struct Case {
    const char* what;
    std::optional<Map> document;
    bool owned;
    bool failRead = false;
  };
  const Case cases[] = {
      {"no document", std::nullopt, false},
      {"unlocked since the load: the document is read afresh",
       Map{{"WardrobeItems", Map{{"100001", true}}}}, true},
      {"false", Map{{"WardrobeItems", Map{{"100001", false}}}}, false},
      {"another kind", Map{{"WardrobeItems", Map{{"100001", "true"}}}}, false},
      {"another item", Map{{"WardrobeItems", Map{{"100002", true}}}}, false},
      {"the field is not a map", Map{{"WardrobeItems", true}}, false},
      {"the read fails", Map{{"WardrobeItems", Map{{"100001", true}}}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetProgress(c.document, c.failRead);
    auto answer = Wait(manager.IsItemUnlockedInFirebase("100001"));
    ASSERT_TRUE(answer.IsCompletedSuccessfully()) << "never fails";
    EXPECT_EQ(answer.Result(), c.owned);
    if (c.failRead) {
      EXPECT_TRUE(
          log_.ContainsSubstring("Error checking item 100001 in Firebase: unavailable: offline"));
    }
  }
  EXPECT_FALSE(manager.unlockedItems.at("100001")) << "asking changes nothing";
}

// A later copy destroys its own object and neither loads nor follows
// sign-ins; the first stays Instance.
TEST_F(WardrobeManagerTest, ASecondManagerRemovesItselfAndDoesNothingMore) {
  SignUpAndSeed(std::nullopt);
  WardrobeManager& first = AddWardrobe();
  ASSERT_TRUE(WaitLoaded(first));
  WardrobeManager& second = AddWardrobe();
  GameObject& secondObject = second.gameObject();
  EXPECT_TRUE(secondObject.IsPendingDestroy());
  Step(2);
  EXPECT_EQ(WardrobeManager::Instance.get(), &first);

  const std::string other = SignUp("badr@example.com");
  ASSERT_TRUE(
      WaitFor([&] { return first.userId == other && Count(LogLevel::Warning, kNoData) == 2; }));
  Step(5);
  EXPECT_EQ(Count(LogLevel::Warning, kNoData), 2) << "one load per sign-in, by the first copy only";
}

// Another player signing in reloads the wardrobe; the answer of the read
// made for the player before, arriving late, is dropped, so none of that
// player's items reach the list or the avatar.
TEST_F(WardrobeManagerTest, AnotherPlayersSignInReloadsAndALateAnswerIsDropped) {
  const std::string amal = SignUp("amal@example.com");
  Seed(ProgressPath(amal),
       Map{{"WardrobeItems", Map{{"100001", true}}}, {"EquippedItems", Map{{"0", "100001"}}}});
  const std::string badr = SignUp("badr@example.com");
  Seed(ProgressPath(badr), Map{{"WardrobeItems", Map{{"100002", true}}}});
  auto back = Wait(Auth().SignInWithEmailAndPassword("amal@example.com", "secret-1"));
  ASSERT_TRUE(back.IsCompletedSuccessfully());
  Step(2);

  // Amal's answer arrives a few frames after it is read; Badr's sign-in is
  // finished (and its notice waits for the next frame) before any frame runs.
  cloud::Faults::DelayNext("documents.get", ProgressPath(amal), 5);
  WardrobeManager& manager = AddWardrobe();
  EXPECT_EQ(manager.userId, amal);
  auto badrAgain = Auth().SignInWithEmailAndPassword("badr@example.com", "secret-1");
  for (int ms = 0; ms < 20000 && !badrAgain.IsCompleted(); ++ms)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(badrAgain.IsCompletedSuccessfully());
  ASSERT_TRUE(WaitFor([&] { return !Rows().empty(); }, "Badr's wardrobe"));
  EXPECT_EQ(manager.userId, badr);
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-glasses", "Equip"}}));

  ASSERT_TRUE(RunUntil(
      [&] {
        return log_.Contains(
            "WardrobeManager: Dropped the wardrobe read for a user no longer signed in.");
      },
      600, "Amal's late answer"));
  ASSERT_TRUE(WaitEquips(manager));
  Step();
  EXPECT_EQ(Rows(), (std::vector<Row>{{"w-glasses", "Equip"}}));
  EXPECT_EQ(ModelsOn(0), std::vector<std::string>{});
  EXPECT_FALSE(manager.unlockedItems.at("100001"));
  EXPECT_TRUE(manager.equippedItems.empty());
}

}  // namespace
}  // namespace wardrobe_test
