// Collected items and the trail-completion record against the real store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/signin/user_profile_manager.h"
#include "tests/game/data/database_fixture.h"

namespace {

using cloud::Array;
using cloud::Map;
using cloud::Value;
using engine::LogLevel;
using game::Database;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

// Exercises the three item collections and the trail-completion record of a live Database. An add
// changes an id array and two totals in the progress document, then reads the document back to
// write the totals on the profile labels. A create empties one array, and a get returns its ids.
// Loop tests drive the kinds through one table of operations and set up the progress document
// afresh at each turn. The calls take the player's id themselves; what an add needs is a progress
// document, made by Seed, Initialize or a create. Trails are kept in a document of their own.
class DatabaseItemsTest : public game_testing::DatabaseFixture {
 protected:
  // A profile screen with its three labels, as the scene wires it.
  game::UserProfileManager& ProfileScreen() {
    auto label = [](const char* name) {
      auto& text =
          engine::GameObject::CreateWith<engine::RectTransform>(name).AddComponent<engine::Text>();
      text.text = "editor text";
      return engine::Ref<engine::Text>(text);
    };
    auto& screen = engine::GameObject::Create("Profile").AddComponent<game::UserProfileManager>();
    screen.Level_XP = label("Level_XP");
    screen.TotalPoints = label("TotalPoints");
    screen.WalletPoints = label("WalletPoints");
    return screen;
  }
  static std::vector<std::string> Labels(const game::UserProfileManager& screen) {
    return {screen.Level_XP->text, screen.TotalPoints->text, screen.WalletPoints->text};
  }
};

// The three kinds of item, each with its operations and log lines.
struct ItemKind {
  const char* field;
  // Arguments after the player's id are the item id, the points and the XP: 7, 10, 25 adds id 7,
  // 10 to totalPoints and 25 to currentXP.
  std::function<engine::Task<void>(Database&, std::string, int32_t, int32_t, int32_t)> add;
  std::function<engine::Task<void>(Database&, std::string)> create;
  std::function<engine::Task<std::vector<int32_t>>(Database&, std::string)> get;
  const char* addedLog;    // nullptr: none
  const char* createdLog;  // prefix before the id; nullptr: none
  const char* missingLog;
};

// mem_fn turns a member function into one that takes the Database first, so this table can exist
// before any Database does. The stored field need not match the method's name: AddLettres writes
// Letters and AddDevuvuvPerdu writes Fragments.
const ItemKind kKinds[] = {
    {"Devuvuvs", std::mem_fn(&Database::AddDevuvuvs), std::mem_fn(&Database::CreateDevuvuvsArray),
     std::mem_fn(&Database::GetDevuvuvs), "Devuvuv added + points updated!",
     "✅ Devuvuvs array created for user ", "⚠️ No Devuvuvs array found for user "},
    {"Letters", std::mem_fn(&Database::AddLettres), std::mem_fn(&Database::CreateLettresArray),
     std::mem_fn(&Database::GetLettres), nullptr, "✅ Lettres array created for user ",
     "⚠️ No Lettres array found for user "},
    {"Fragments", std::mem_fn(&Database::AddDevuvuvPerdu),
     std::mem_fn(&Database::CreateDevuvuvsPerduArray), std::mem_fn(&Database::GetDevuvuvPerdu),
     "Devuvuv Perdu added + points updated!", nullptr, "⚠️ No Fragments array found for user "},
};

TEST_F(DatabaseItemsTest, AddStoresTheIdOnceAndAlwaysAppliesBothIncrements) {
  for (const ItemKind& kind : kKinds) {
    SCOPED_TRACE(kind.field);
    // An add updates and does not create, so the document has to be there. Seeding these three
    // fields alone also lets the key check below catch a field written under another name.
    Seed(ProgressPath(), Map{{"currentXP", 0}, {"totalPoints", 0}, {kind.field, Array{}}});
    log_.Clear();
    Ok(kind.add(*db_, uid_, 7, 10, 25));
    auto stored = Read(ProgressPath());
    EXPECT_EQ(*stored.Find(kind.field), Value(Array{7}));
    EXPECT_EQ(*stored.Find("currentXP"), Value(25));
    EXPECT_EQ(*stored.Find("totalPoints"), Value(10));

    // The same id again, with negative amounts: the array keeps one copy,
    // the totals still move.
    Ok(kind.add(*db_, uid_, 7, -4, -30));
    // 25 - 30 = -5 and 10 - 4 = 6: the totals may fall below zero, and a repeated id does not hold
    // back the increments.
    stored = Read(ProgressPath());
    EXPECT_EQ(*stored.Find(kind.field), Value(Array{7}));
    EXPECT_EQ(*stored.Find("currentXP"), Value(-5));
    EXPECT_EQ(*stored.Find("totalPoints"), Value(6));
    EXPECT_THAT(stored.Fields().Keys(),
                UnorderedElementsAre("currentXP", "totalPoints", kind.field));

    std::vector<std::string> expected;
    // Two adds give two lines, or an empty log for Letters. No profile screen is created in this
    // test, and the exact comparison shows that its absence is not logged.
    if (kind.addedLog) expected = {kind.addedLog, kind.addedLog};
    EXPECT_EQ(log_.Texts(), expected);
  }
}

TEST_F(DatabaseItemsTest, AddWritesTheNewTotalsOnTheProfileLabels) {
  auto& screen = ProfileScreen();
  InitializeAndWait();
  Ok(db_->AddDevuvuvs(uid_, 7, 10, 25));
  // XP stands alone, while both points labels show the same total with its unit. The next add
  // gives 25 - 40 = -15 and 10 - 30 = -20.
  EXPECT_EQ(Labels(screen), (std::vector<std::string>{"25", "10 points", "10 points"}));
  Ok(db_->AddDevuvuvPerdu(uid_, 2, -30, -40));
  EXPECT_EQ(Labels(screen), (std::vector<std::string>{"-15", "-20 points", "-20 points"}));

  // The totals come from the store, not from this add alone.
  Seed(ProgressPath(), Map{{"currentXP", 1000}, {"totalPoints", 500}});
  Ok(db_->AddLettres(uid_, 1, 1, 2));
  EXPECT_EQ(Labels(screen), (std::vector<std::string>{"1002", "501 points", "501 points"}));

  // A failed add leaves them.
  Ok(Docs().Document(ProgressPath()).DeleteAsync());
  // With the document gone the update fails, and the labels keep 1000 + 2 = 1002 and 500 + 1 = 501
  // from the last add that succeeded.
  EXPECT_TRUE(Wait(db_->AddLettres(uid_, 3, 10, 10)).IsFaulted());
  EXPECT_EQ(Labels(screen), (std::vector<std::string>{"1002", "501 points", "501 points"}));
}

TEST_F(DatabaseItemsTest, ProfileScreenIsOnePerSceneAndMayLackALabel) {
  auto& screen = ProfileScreen();
  // A Ref turns false once its object is destroyed, which a plain pointer could not show. The Step
  // gives the destruction a frame to take effect.
  engine::Ref<game::UserProfileManager> later =
      &engine::GameObject::Create("Profile (2)").AddComponent<game::UserProfileManager>();
  Step(1);
  EXPECT_FALSE(later) << "a later copy destroys its object";
  EXPECT_EQ(game::UserProfileManager::Instance.get(), &screen);

  // One empty label must not stop the other two from being written; it costs a warning that names
  // it.
  screen.WalletPoints = nullptr;
  InitializeAndWait();
  log_.Clear();
  Ok(db_->AddDevuvuvs(uid_, 7, 10, 25));
  EXPECT_EQ(screen.Level_XP->text, "25");
  EXPECT_EQ(screen.TotalPoints->text, "10 points");
  EXPECT_EQ(log_.Texts(LogLevel::Warning),
            std::vector<std::string>{"The profile screen has no WalletPoints label."});
}

// The id and both totals move in one committed change: a listener sees no
// state in between.
TEST_F(DatabaseItemsTest, AddIsOneChange) {
  InitializeAndWait();
  std::vector<cloud::DocumentSnapshot> seen;
  auto listener = Docs().Document(ProgressPath()).Listen([&](const auto& s) { seen.push_back(s); });
  // Listening first delivers the current state. Waiting for it keeps that snapshot apart from the
  // one the add causes.
  ASSERT_TRUE(WaitFor([&] { return seen.size() == 1; }));
  Ok(db_->AddLettres(uid_, 5, 10, 25));
  Settle();
  // The callback refers to seen, so listening stops before the list is examined and leaves scope.
  listener.Stop();
  // The starting state plus one change. Separate writes for the array and the totals would have
  // produced more snapshots.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(*seen[1].Find("Letters"), Value(Array{5}));
  EXPECT_EQ(*seen[1].Find("currentXP"), Value(25));
  EXPECT_EQ(*seen[1].Find("totalPoints"), Value(10));
}

TEST_F(DatabaseItemsTest, IncrementsAreSixtyFourBitsInTheStore) {
  // 2147483647 is the largest int32_t; adding 1 must store 2147483648 rather than wrap to a
  // negative number.
  Seed(ProgressPath(), Map{{"currentXP", int64_t{2147483647}}, {"totalPoints", 0}});
  Ok(db_->AddDevuvuvs(uid_, 1, 1, 1));
  EXPECT_EQ(*Read(ProgressPath()).Find("currentXP"), Value(int64_t{2147483648}));
}

TEST_F(DatabaseItemsTest, AddOnAMissingDocumentFailsAndWritesNothing) {
  // Neither Seed nor Initialize has run, so there is no document to update. The caller learns of
  // it from the task, since nothing is logged.
  auto added = Wait(db_->AddLettres(uid_, 3, 10, 10));
  ASSERT_TRUE(added.IsFaulted());
  EXPECT_EQ(added.Exception().Kind(), "not-found");
  EXPECT_FALSE(Read(ProgressPath()).Exists());
  EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(DatabaseItemsTest, FailedOrCancelledUpdateEndsTheAdd) {
  InitializeAndWait();
  log_.Clear();
  cloud::Faults::FailNext("documents.update", ProgressPath(),
                          engine::Error("unavailable", "the network is down"));
  auto failed = Wait(db_->AddDevuvuvs(uid_, 7, 10, 25));
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_EQ(failed.Exception(), engine::Error("unavailable", "the network is down"));

  cloud::Faults::CancelNext("documents.update", ProgressPath());
  EXPECT_TRUE(Wait(db_->AddDevuvuvs(uid_, 7, 10, 25)).IsCanceled());

  EXPECT_EQ(*Read(ProgressPath()).Find("Devuvuvs"), Value(Array{}));
  EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(DatabaseItemsTest, FailedReadBackIsAWarningAndTheAddStillSucceeds) {
  InitializeAndWait();
  log_.Clear();
  cloud::Faults::FailNext("documents.get", ProgressPath(),
                          engine::Error("unavailable", "the network is down"));
  // The add must succeed because the store already holds it: a caller that repeated it after an
  // error would apply the increments twice.
  Ok(db_->AddDevuvuvs(uid_, 7, 10, 25));
  EXPECT_EQ(cloud::Faults::Armed(), 0) << "the read-back met the fault";
  EXPECT_EQ(log_.Texts(LogLevel::Warning),
            std::vector<std::string>{"Item added, but the progress could not be read back: "
                                     "unavailable: the network is down"});
  EXPECT_TRUE(log_.Contains("Devuvuv added + points updated!"));
  EXPECT_EQ(*Read(ProgressPath()).Find("Devuvuvs"), Value(Array{7}));
}

TEST_F(DatabaseItemsTest, OverlappingAddsAreAllCounted) {
  InitializeAndWait();
  std::vector<engine::Task<void>> adds;
  // All four are under way before any is awaited. Points 10 + 20 + 30 + 40 = 100 and XP 1 + 2 + 3
  // + 4 = 10; totals computed from an earlier read could lose some of these.
  for (int32_t id = 1; id <= 4; ++id) adds.push_back(db_->AddDevuvuvs(uid_, id, 10 * id, id));
  Ok(engine::WhenAll(adds));
  auto stored = Read(ProgressPath());
  EXPECT_THAT(stored.Find("Devuvuvs")->AsArray(),
              UnorderedElementsAre(Value(1), Value(2), Value(3), Value(4)));
  EXPECT_EQ(*stored.Find("currentXP"), Value(10));
  EXPECT_EQ(*stored.Find("totalPoints"), Value(100));
}

TEST_F(DatabaseItemsTest, CreateEmptiesOnlyItsOwnArray) {
  for (const ItemKind& kind : kKinds) {
    SCOPED_TRACE(kind.field);
    Seed(ProgressPath(), Map{{"Devuvuvs", Array{1, 2}},
                             {"Letters", Array{3}},
                             {"Fragments", Array{4}},
                             {"currentXP", 50}});
    log_.Clear();
    Ok(kind.create(*db_, uid_));
    auto stored = Read(ProgressPath());
    for (const ItemKind& other : kKinds) {
      if (&other == &kind)
        EXPECT_EQ(*stored.Find(other.field), Value(Array{}));
      else
        EXPECT_NE(*stored.Find(other.field), Value(Array{})) << other.field << " kept";
    }
    EXPECT_EQ(*stored.Find("currentXP"), Value(50));
    std::vector<std::string> expected;
    if (kind.createdLog) expected = {kind.createdLog + uid_};
    EXPECT_EQ(log_.Texts(), expected);
  }
}

TEST_F(DatabaseItemsTest, CreateOnAMissingDocumentMakesItWithThatOneField) {
  // Unlike an add, a create works without a document, and it adds no totals or other arrays.
  Ok(db_->CreateDevuvuvsPerduArray(uid_));
  auto stored = Read(ProgressPath());
  ASSERT_TRUE(stored.Exists());
  EXPECT_EQ(stored.Fields(), (Map{{"Fragments", Array{}}}));
}

TEST_F(DatabaseItemsTest, ReadsAnswerStoredIdsOrAnEmptyListOrTheError) {
  for (const ItemKind& kind : kKinds) {
    SCOPED_TRACE(kind.field);
    Ok(Docs().Document(ProgressPath()).DeleteAsync());
    log_.Clear();
    auto missingDocument = Wait(kind.get(*db_, uid_));
    ASSERT_TRUE(missingDocument.IsCompletedSuccessfully());
    EXPECT_TRUE(missingDocument.Result().empty());
    EXPECT_EQ(log_.Texts(LogLevel::Info), std::vector<std::string>{kind.missingLog + uid_});

    // A document without the array answers just like no document: an empty list and the same line,
    // so a caller cannot tell the two apart.
    Seed(ProgressPath(), Map{{"currentXP", 1}});
    log_.Clear();
    EXPECT_TRUE(Wait(kind.get(*db_, uid_)).Result().empty());
    EXPECT_EQ(log_.Texts(LogLevel::Info), std::vector<std::string>{kind.missingLog + uid_});

    Seed(ProgressPath(), Map{{kind.field, Array{9, 2, 5}}});
    EXPECT_EQ(Wait(kind.get(*db_, uid_)).Result(), (std::vector<int32_t>{9, 2, 5}));

    // Plain text, an array with one text entry, and an entry of 2^40, too big for int32_t. One bad
    // entry fails the whole read; it is not skipped.
    for (Value wrong : {Value("9,2,5"), Value(Array{9, "2"}), Value(Array{int64_t{1} << 40})}) {
      Seed(ProgressPath(), Map{{kind.field, wrong}});
      auto read = Wait(kind.get(*db_, uid_));
      ASSERT_TRUE(read.IsFaulted()) << wrong.DebugString();
      EXPECT_EQ(read.Exception().Kind(), "invalid-argument");
      EXPECT_THAT(read.Exception().Message(),
                  StartsWith("field \"" + std::string(kind.field) + "\""));
    }
  }
}

TEST_F(DatabaseItemsTest, FailedReadEndsWithTheError) {
  cloud::Faults::FailNext("documents.get", ProgressPath(), engine::Error("unavailable", "down"));
  auto read = Wait(db_->GetLettres(uid_));
  ASSERT_TRUE(read.IsFaulted());
  EXPECT_EQ(read.Exception().Kind(), "unavailable");
  cloud::Faults::FailNext("documents.get", TrailsPath(), engine::Error("unavailable", "down"));
  EXPECT_TRUE(Wait(db_->GetTrajetsCompleted(uid_)).IsFaulted());
}

TEST_F(DatabaseItemsTest, TrailCompletionSequence) {
  // No document answers nullopt, whereas a created one without trails answers an empty map;
  // callers can tell never created from nothing completed.
  auto missing = Wait(db_->GetTrajetsCompleted(uid_));
  ASSERT_TRUE(missing.IsCompletedSuccessfully());
  EXPECT_EQ(missing.Result(), std::nullopt);

  Ok(db_->CreateTrajetsCompleted(uid_));
  EXPECT_EQ(Wait(db_->GetTrajetsCompleted(uid_)).Result(), Map{});

  Ok(db_->AddTrajetCompleted(uid_, "Médina de Marrakech", true));
  Ok(db_->AddTrajetCompleted(uid_, "Kasbah des Oudayas", true));
  EXPECT_EQ(Wait(db_->GetTrajetsCompleted(uid_)).Result(),
            (Map{{"Médina de Marrakech", true}, {"Kasbah des Oudayas", true}}));

  // A name is one field, taken literally.
  Ok(db_->AddTrajetCompleted(uid_, "Rabat.Chellah", true));
  // Taken as a field path, the dot would store Chellah inside a map called Rabat.
  EXPECT_TRUE(Read(TrailsPath()).ContainsField("Rabat.Chellah"));

  Ok(db_->CreateTrajetsCompleted(uid_));
  EXPECT_EQ(Wait(db_->GetTrajetsCompleted(uid_)).Result(), Map{}) << "the create replaces all";
  EXPECT_TRUE(log_.Texts().empty()) << "the trail operations log nothing";

  // A missing document is created by the merge.
  Ok(Docs().Document(TrailsPath()).DeleteAsync());
  Ok(db_->AddTrajetCompleted(uid_, "Tanger", true));
  EXPECT_EQ(Read(TrailsPath()).Fields(), (Map{{"Tanger", true}}));
}

TEST_F(DatabaseItemsTest, UserIdThatIsNotOneDocumentNameIsRefused) {
  const std::string stray = uid_ + "/userData/mainData/x";
  // An update, two creates and a trail merge each get a bad id, and all must fault as
  // invalid-argument instead of reaching another document.
  for (auto task :
       {db_->AddDevuvuvs(stray, 1, 1, 1), db_->CreateLettresArray(stray),
        db_->AddTrajetCompleted(stray, "Tanger", true), db_->CreateTrajetsCompleted("")}) {
    Wait(task);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(task.Exception().Kind(), "invalid-argument");
  }
  EXPECT_TRUE(Wait(db_->GetDevuvuvs(stray)).IsFaulted());
  EXPECT_FALSE(Read(ProgressPath()).Exists());
}

}  // namespace
