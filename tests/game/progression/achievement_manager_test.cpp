/*
 * Runs an achievement manager against a player's stored progress document and checks what it
 * loads, shows, counts and writes back. A typical test signs a player up, seeds the document, adds
 * a manager and waits for its log line, then raises game events and compares the state in memory
 * with the stored entry. Seeding has to come before the manager starts, since the load reads the
 * document then. Listener counts show whether a manager is subscribed, and armed cloud faults
 * serve both to make a call fail and to prove that no write took place.
 */
#include "game/progression/achievement_manager.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cloud/faults.h"
#include "device/culture.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/progression/achievement_item_ui.h"
#include "game/progression/event_manager.h"
#include "game/progression/game_events.h"
#include "tests/support/player_fixture.h"

namespace {

using cloud::Map;
using cloud::Value;
using engine::GameObject;
using game::AchievementManager;
using game::AchievementsSO;
using game::EventManager;
using game::GameEvents;
using game::UserAchievementState;

std::shared_ptr<const AchievementsSO> Definition(const std::string& id, const std::string& title,
                                                 const std::string& event, float target) {
  auto definition = std::make_shared<AchievementsSO>();
  definition->id = id;
  definition->name = id;
  definition->title = title;
  definition->triggerEventName = event;
  definition->targetValue = target;
  // Each definition gets a sprite of its own, so comparing sprites tells whose tile is whose.
  definition->icon = engine::Sprite::FromTexture(engine::Texture2D::Create(4, 4));
  return definition;
}

class AchievementManagerTest : public testing_support::PlayerFixture {
 protected:
  // "first": one cassette; "five": five letters; "also": a second
  // achievement on cassettes.
  const std::shared_ptr<const AchievementsSO> first_ =
      Definition("first", "First cassette", GameEvents::DevuvuvCollected, 1);
  const std::shared_ptr<const AchievementsSO> five_ =
      Definition("five", "Five letters", GameEvents::LettreCollected, 5);
  const std::shared_ptr<const AchievementsSO> also_ =
      Definition("also", "Cassette fan", GameEvents::DevuvuvCollected, 2);

  // The tile's opacity sits on the root's canvas group, while sprite and colour sit on the child
  // icon. The item reaches both through the two references set here.
  GameObject& TileTemplate() {
    return engine().Instantiation().BuildTemplate([]() -> GameObject& {
      GameObject& tile = GameObject::CreateWith<engine::RectTransform>("Tile");
      auto& group = tile.AddComponent<engine::CanvasGroup>();
      GameObject& icon = GameObject::CreateWith<engine::RectTransform>("Icon");
      icon.transform().SetParent(&tile.transform(), false);
      auto& image = icon.AddComponent<engine::Image>();
      auto& item = tile.AddComponent<game::AchievementItemUI>();
      item.iconImage = image;
      item.canvasGroup = group;
      return tile;
    });
  }

  // A manager over `definitions` with a list and a tile template, as the
  // scene wires it; it starts at the next frame.
  AchievementManager& AddManager(std::vector<std::shared_ptr<const AchievementsSO>> definitions,
                                 const std::string& name = "Achievements") {
    // Made on first use and then kept: a test may set up its own list beforehand, and several
    // managers in one test share the same list and template.
    if (!list_) list_ = &GameObject::Create("List").transform();
    if (!template_) template_ = &TileTemplate();
    auto& manager = GameObject::Create(name).AddComponent<AchievementManager>();
    manager.achievementDefinitions = std::move(definitions);
    manager.contentParent = list_;
    manager.achievementItemPrefab = template_;
    return manager;
  }

  bool WaitLoaded() {
    // Looks through the whole log, so a test that loads more than once must clear the log in
    // between or the earlier line ends the wait at once.
    return WaitFor([&] { return log_.ContainsSubstring("achievement UI items."); },
                   "the achievements load");
  }

  void TearDown() override {
    // Faults outlive the manager, and some tests end with one still armed on purpose; left in
    // place it would hit a later test's write.
    cloud::Faults::Clear();
    PlayerFixture::TearDown();
  }

  UserAchievementState State(const AchievementManager& manager, const std::string& id) {
    UserAchievementState state;
    // With an unknown id the expectation fails and the default state, locked at 0, is returned, so
    // the caller's own checks still run.
    EXPECT_TRUE(manager.TryGetState(id, state)) << id;
    return state;
  }

  // The stored entry of `id`, or nullopt.
  std::optional<UserAchievementState> Stored(const std::string& id) {
    auto snapshot = Read(ProgressPath(uid_));
    const Value* all = snapshot.Find("achievements");
    // A missing field, a field that is not a map and a missing entry all come out as nullopt.
    const Value* entry = all && all->IsMap() ? all->AsMap().Find(id) : nullptr;
    if (!entry) return std::nullopt;
    // Needs both fields in the entry, as in those the manager saves. Entries seeded with one field
    // alone must not be read through here.
    return UserAchievementState{entry->AsMap().Find("unlocked")->AsBool(),
                                entry->AsMap().Find("currentValue")->AsFloat()};
  }

  int ListenerTotal() {
    // Sums over all game events, so a listener on an unexpected event counts too: two definitions
    // on one event and one on another make 3.
    int total = 0;
    for (const char* name : GameEvents::All) total += EventManager::ListenerCount(name);
    return total;
  }

  std::string uid_;
  engine::Transform* list_ = nullptr;
  GameObject* template_ = nullptr;
};

// What the stored "achievements" map gives each achievement, and which
// stored shapes stop the load. A failed load builds no tile and subscribes
// nothing; a destroyed manager leaves no listener behind.
TEST_F(AchievementManagerTest, LoadTable) {
  uid_ = SignUp();
  ASSERT_FALSE(uid_.empty());
  struct Case {
    const char* what;
    std::optional<Map> document;  // nullopt: no document
    // Part of the message is enough. For a row with an error, the expected states are not looked
    // at.
    std::string error;            // the logged failure, or "" for a load
    UserAchievementState first, five;
    const char* culture = "en-US";
    bool failRead = false;
  };
  // Missing parts are lenient: no field, no entry or no value reads as locked at 0, so "five" with
  // just currentValue 2 loads as {false, 2}. Wrong types inside an entry are strict, and one of
  // them stops the whole load. The entry "gone" holds a 5 and does no harm, because no definition
  // has that id.
  const Case cases[] = {
      {"no document", std::nullopt, "", {false, 0}, {false, 0}},
      {"no achievements field", Map{{"totalPoints", 3}}, "", {false, 0}, {false, 0}},
      {"achievements not a map", Map{{"achievements", "oops"}}, "", {false, 0}, {false, 0}},
      {"stored states",
       Map{{"achievements", Map{{"first", Map{{"unlocked", true}, {"currentValue", 1}}},
                                {"five", Map{{"currentValue", 2}}}}}},
       "",
       {true, 1},
       {false, 2}},
      {"text and double values read with a point in a comma culture",
       Map{{"achievements", Map{{"five", Map{{"currentValue", "2.5"}, {"unlocked", false}}},
                                {"first", Map{{"currentValue", 0.5}}}}}},
       "",
       {false, 0.5f},
       {false, 2.5f},
       "fr-FR"},
      {"entries of unknown ids are not read",
       Map{{"achievements", Map{{"gone", 5}, {"first", Map{{"unlocked", true}}}}}},
       "",
       {true, 0},
       {false, 0}},
      {"an entry that is not a map",
       Map{{"achievements", Map{{"first", true}}}},
       "\"achievements.first\" is not a map",
       {},
       {}},
      {"unlocked not a boolean",
       Map{{"achievements", Map{{"first", Map{{"unlocked", "yes"}}}}}},
       "\"achievements.first.unlocked\" is not a boolean",
       {},
       {}},
      {"currentValue text that is no number",
       Map{{"achievements", Map{{"five", Map{{"currentValue", "lots"}}}}}},
       "\"achievements.five.currentValue\" does not read as a number",
       {},
       {}},
      {"currentValue a boolean",
       Map{{"achievements", Map{{"five", Map{{"currentValue", true}}}}}},
       "\"achievements.five.currentValue\" does not read as a number",
       {},
       {}},
      {"the read fails", Map{}, "unavailable: offline", {}, {}, "en-US", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The wait below would otherwise be satisfied by the previous row's message before this row's
    // manager has loaded.
    log_.Clear();
    // Set on each row, so the comma culture of one row does not reach the next; the last row
    // leaves "en-US" in place.
    device::Culture::SetCurrent(c.culture);
    if (c.document) {
      Seed(ProgressPath(uid_), *c.document);
    } else {
      auto gone = cloud::Documents::DefaultInstance().Document(ProgressPath(uid_)).DeleteAsync();
      ASSERT_TRUE(WaitFor([&] { return gone.IsCompleted(); }));
    }
    // Armed after the document is prepared, so that the manager's own read is the one that meets
    // the fault.
    if (c.failRead)
      cloud::Faults::FailNext("documents.get", ProgressPath(uid_),
                              engine::Error("unavailable", "offline"));

    AchievementManager& manager = AddManager({first_, five_});
    // Waits for either ending, so that a load that ends the wrong way fails in the checks below
    // and not by running out of time.
    ASSERT_TRUE(WaitFor([&] {
      return log_.ContainsSubstring("achievement UI items.") ||
             log_.ContainsSubstring("❌ Failed to load achievements: ");
    }));
    Step();
    if (c.error.empty()) {
      EXPECT_EQ(manager.userAchievementStates.size(), 2u);
      EXPECT_EQ(State(manager, "first").unlocked, c.first.unlocked);
      EXPECT_FLOAT_EQ(State(manager, "first").currentValue, c.first.currentValue);
      EXPECT_EQ(State(manager, "five").unlocked, c.five.unlocked);
      EXPECT_FLOAT_EQ(State(manager, "five").currentValue, c.five.currentValue);
      EXPECT_EQ(list_->childCount(), 2);
      // One listener for each of the two definitions.
      EXPECT_EQ(ListenerTotal(), 2);
    } else {
      EXPECT_TRUE(log_.ContainsSubstring(c.error)) << c.error;
      // Exactly one error: the failure is not reported a second time further on.
      EXPECT_EQ(log_.Texts(engine::LogLevel::Error).size(), 1u);
      EXPECT_TRUE(manager.userAchievementStates.empty());
      EXPECT_EQ(manager.GetUnlockedCount(), 0);
      EXPECT_EQ(list_->childCount(), 0);
      EXPECT_EQ(ListenerTotal(), 0);
    }

    // The manager has to go before the next row, whose own manager would otherwise be a later copy
    // and destroy itself. The tiles hang under the list and not under the manager, so they are
    // removed separately; rows that fail expect an empty list.
    engine::Destroy(manager.gameObject());
    for (engine::Transform* tile : list_->children()) engine::Destroy(tile->gameObject());
    Step();
    EXPECT_EQ(ListenerTotal(), 0);
  }
}

// Tiles follow the stored states: unlocked white and opaque, locked (also
// without an entry) grey at half opacity; the list's earlier children go.
TEST_F(AchievementManagerTest, TilesShowTheLoadedStates) {
  uid_ = SignUp();
  Seed(ProgressPath(uid_), Map{{"achievements", Map{{"five", Map{{"unlocked", true}}}}}});
  list_ = &GameObject::Create("List").transform();
  GameObject::Create("Placeholder").transform().SetParent(list_, false);
  AchievementManager& manager = AddManager({first_, five_});
  // Before the load there are no states to count, although the stored document already has one
  // unlocked.
  EXPECT_EQ(manager.GetUnlockedCount(), 0);
  ASSERT_TRUE(WaitLoaded());
  Step();

  EXPECT_TRUE(log_.Contains("🧩 Populating achievements: 2 total."));
  EXPECT_TRUE(log_.Contains("✅ Created 2 achievement UI items."));
  EXPECT_EQ(manager.GetUnlockedCount(), 1);
  UserAchievementState unused;
  EXPECT_FALSE(manager.TryGetState("missing", unused));
  // Two and not three: the placeholder put into the list beforehand is gone.
  ASSERT_EQ(list_->childCount(), 2);
  // Tiles stand in the order of the definitions. "first" has no stored entry and shows as locked;
  // "five" is unlocked by its flag although it has no stored value.
  const struct {
    const AchievementsSO* definition;
    engine::Color color;
    float alpha;
  } expected[] = {{first_.get(), engine::Color(0.5f, 0.5f, 0.5f, 1), 0.5f},
                  {five_.get(), engine::Color(1, 1, 1, 1), 1.0f}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* item = list_->GetChild(i)->gameObject().GetComponent<game::AchievementItemUI>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->iconImage->sprite, expected[i].definition->icon);
    EXPECT_EQ(item->iconImage->color, expected[i].color);
    EXPECT_FLOAT_EQ(item->canvasGroup->alpha, expected[i].alpha);
  }
}

// Without a list or a template the load logs it and builds no tile, but the
// achievements still load and listen.
TEST_F(AchievementManagerTest, AMissingTemplateSkipsTheTilesOnly) {
  uid_ = SignUp();
  AchievementManager& manager = AddManager({first_});
  // Cleared before the manager's first frame, so it starts without a template.
  manager.achievementItemPrefab = nullptr;
  // The subscription is the sign waited for here, because it does not depend on what is logged
  // about tiles.
  ASSERT_TRUE(WaitFor([&] { return ListenerTotal() == 1; }, "the subscription"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "❌ Achievements: the tile template is not set; no tiles were built."));
  EventManager::TriggerEvent(GameEvents::DevuvuvCollected);
  EXPECT_TRUE(State(manager, "first").unlocked);
}

// Target 5: the integer 2 and the float 2.5 leave it locked at 4.5, an
// event without argument unlocks it at 5.5; every step is saved, other
// entries and fields stay. Two achievements on one event both advance.
TEST_F(AchievementManagerTest, EventsAddUpUnlockAndSaveEveryStep) {
  uid_ = SignUp();
  Seed(ProgressPath(uid_),
       Map{{"totalPoints", 40}, {"achievements", Map{{"legacy", Map{{"unlocked", true}}}}}});
  AchievementManager& manager = AddManager({first_, five_, also_});
  ASSERT_TRUE(WaitLoaded());
  ASSERT_EQ(ListenerTotal(), 3);

  EventManager::TriggerEvent(GameEvents::LettreCollected, int32_t{2});
  EXPECT_FLOAT_EQ(Stored("five")->currentValue, 2);
  EventManager::TriggerEvent(GameEvents::LettreCollected, 2.5f);
  EXPECT_FLOAT_EQ(Stored("five")->currentValue, 4.5f);
  EXPECT_FALSE(Stored("five")->unlocked);
  // At 4.5 of 5 nothing is announced yet.
  EXPECT_FALSE(log_.ContainsSubstring("🏆"));
  EventManager::TriggerEvent(GameEvents::LettreCollected);
  EXPECT_TRUE(State(manager, "five").unlocked);
  EXPECT_TRUE(log_.Contains("🏆 Achievement unlocked: Five letters"));
  auto five = Stored("five");
  EXPECT_TRUE(five->unlocked);
  // The value keeps the overshoot and is not cut back to the target of 5.
  EXPECT_FLOAT_EQ(five->currentValue, 5.5f);

  EventManager::TriggerEvent(GameEvents::DevuvuvCollected);
  EXPECT_TRUE(Stored("first")->unlocked);
  // The same event that completes "first" (1 of 1) brings "also" to 1 of 2, so one is unlocked and
  // the other is not.
  EXPECT_FLOAT_EQ(Stored("also")->currentValue, 1);
  EXPECT_FALSE(Stored("also")->unlocked);

  auto snapshot = Read(ProgressPath(uid_));
  EXPECT_EQ(snapshot.Get<int64_t>("totalPoints"), 40);
  const Map& stored = snapshot.Find("achievements")->AsMap();
  // The whole entry is compared, so a save that added a currentValue to it would fail here.
  EXPECT_EQ(*stored.Find("legacy"), Value(Map{{"unlocked", true}}));
  // The seeded "legacy" plus the three entries saved by the events.
  EXPECT_EQ(stored.size(), 4u);
  // "first" and "five". The stored "legacy" is unlocked too but has no definition, so it is not
  // counted.
  EXPECT_EQ(manager.GetUnlockedCount(), 2);
}

// An event's amount by the kind of its argument: a float as it is, a 32-bit
// integer converted, anything else (none, a double, a 64-bit integer, a
// text, a flag) 1.
TEST_F(AchievementManagerTest, AmountsByArgumentKind) {
  uid_ = SignUp();
  AchievementManager& manager = AddManager({five_});
  ASSERT_TRUE(WaitLoaded());
  // std::any keeps the exact type: 2.5f is a float and counts as 2.5, while 2.5 is a double and
  // counts as 1. A negative float is taken as it is and lowers the value.
  const std::pair<std::any, float> cases[] = {
      {std::any(), 1},
      {std::any(2.5f), 2.5f},
      {std::any(int32_t{3}), 3},
      {std::any(-1.5f), -1.5f},
      {std::any(2.5), 1},
      {std::any(int64_t{7}), 1},
      {std::any(std::string("4")), 1},
      {std::any(true), 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Back to locked at 0, so each amount is seen alone. Without this the first three would add up
    // to 6.5, pass the target of 5 and make the achievement ignore the rest.
    manager.userAchievementStates["five"] = {};
    EventManager::TriggerEvent(GameEvents::LettreCollected, cases[i].first);
    // Read with no step in between: the new value is in memory by the time TriggerEvent returns.
    EXPECT_FLOAT_EQ(State(manager, "five").currentValue, cases[i].second);
  }
}

// An unlocked achievement takes no more events: nothing changes, nothing is
// written (an armed write fault stays unused). A failed save is logged and
// the new values stay in memory.
TEST_F(AchievementManagerTest, UnlockedAchievementsIgnoreEventsAndFailedSavesAreLogged) {
  uid_ = SignUp();
  Seed(ProgressPath(uid_),
       Map{{"achievements", Map{{"first", Map{{"unlocked", true}, {"currentValue", 1}}}}}});
  AchievementManager& manager = AddManager({first_, five_});
  ASSERT_TRUE(WaitLoaded());

  // Armed after the seeding, which writes to the same path, and after the load.
  cloud::Faults::FailNext("documents.set", ProgressPath(uid_),
                          engine::Error("unavailable", "offline"));
  EventManager::TriggerEvent(GameEvents::DevuvuvCollected, 3.0f);
  // Gives a write that was started by mistake a few frames to run into the fault.
  Step(3);
  EXPECT_EQ(cloud::Faults::Armed(), 1);
  EXPECT_FLOAT_EQ(State(manager, "first").currentValue, 1);

  // The fault is still waiting, so the save for "five" is the one it hits.
  EventManager::TriggerEvent(GameEvents::LettreCollected);
  ASSERT_TRUE(WaitFor([&] { return !log_.Texts(engine::LogLevel::Error).empty(); }));
  EXPECT_EQ(log_.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"❌ Failed to save achievement five: unavailable: offline"});
  EXPECT_FLOAT_EQ(State(manager, "five").currentValue, 1);
  // The stored document lacks the entry while memory holds 1: a failed save does not undo the
  // progress.
  EXPECT_FALSE(Stored("five").has_value());
}

// Start-up looks for a player every 0.2 s of game time; events raised before
// the load reach no achievement.
TEST_F(AchievementManagerTest, WaitsForAPlayerThenLoads) {
  AchievementManager& manager = AddManager({first_});
  // Long enough for several looks that find nobody, so the event below falls into the waiting
  // time.
  Step(30);
  EventManager::TriggerEvent(GameEvents::DevuvuvCollected);
  EXPECT_FALSE(log_.ContainsSubstring("Firebase user ready"));
  EXPECT_TRUE(manager.userAchievementStates.empty());

  uid_ = SignUp();
  ASSERT_FALSE(uid_.empty());
  log_.Clear();
  // The limit of 13 steps ties the test to the interval: a manager that looked much less often
  // would miss it.
  ASSERT_TRUE(RunUntil([&] { return log_.Contains("✅ Firebase user ready: " + uid_); }, 13,
                       "the next look for a player"));
  EXPECT_EQ(manager.userId, uid_);
  ASSERT_TRUE(WaitLoaded());
  EXPECT_FALSE(State(manager, "first").unlocked);
  // Still 0, so the event raised during the wait was not kept and replayed after the load.
  EXPECT_FLOAT_EQ(State(manager, "first").currentValue, 0);
}

// A manager destroyed while it waits stops waiting; one destroyed after its
// load leaves no listener, so later events reach nothing and write nothing.
TEST_F(AchievementManagerTest, ADestroyedManagerStopsWaitingAndListening) {
  AchievementManager& waiting = AddManager({first_});
  Step(5);
  engine::Destroy(waiting.gameObject());
  Step(2);
  // No pending task is left over, which the sign-up below confirms: a player appears and nobody
  // reports finding one.
  EXPECT_EQ(engine::detail::AsyncRegistry::Count(), 0);
  uid_ = SignUp();
  Step(30);
  EXPECT_FALSE(log_.ContainsSubstring("Firebase user ready"));

  // Can load because the destroyed manager no longer holds the instance.
  AchievementManager& loaded = AddManager({first_, five_});
  ASSERT_TRUE(WaitLoaded());
  ASSERT_EQ(ListenerTotal(), 2);
  engine::Destroy(loaded.gameObject());
  Step();
  EXPECT_EQ(ListenerTotal(), 0);
  EXPECT_FALSE(AchievementManager::Instance);
  cloud::Faults::FailNext("documents.set", "", engine::Error("unavailable", "offline"));
  EventManager::TriggerEvent(GameEvents::DevuvuvCollected);
  Step(3);
  // The fault is unused, so the event caused no write.
  EXPECT_EQ(cloud::Faults::Armed(), 1);
}

// A second manager in the scene destroys its object and does nothing else:
// one load, one subscription, so an event counts once.
TEST_F(AchievementManagerTest, ALaterCopyDoesNothing) {
  uid_ = SignUp();
  AchievementManager& kept = AddManager({five_}, "Achievements");
  AddManager({five_}, "Achievements (1)");
  // Checked before any frame has run: the second manager does not take the instance over even for
  // a moment.
  EXPECT_EQ(AchievementManager::Instance.get(), &kept);
  ASSERT_TRUE(WaitLoaded());
  Step(5);
  EXPECT_EQ(GameObject::Find("Achievements (1)"), nullptr);
  EXPECT_EQ(log_.Texts().size(), 3u);  // ready, populating, created: once each
  EXPECT_EQ(EventManager::ListenerCount(GameEvents::LettreCollected), 1);
  EventManager::TriggerEvent(GameEvents::LettreCollected);
  // Two subscribed managers would have counted the event twice.
  EXPECT_FLOAT_EQ(Stored("five")->currentValue, 1);
}

}  // namespace
