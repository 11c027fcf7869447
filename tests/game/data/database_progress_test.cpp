// The progress record: the check-and-load cycle against the real store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cloud/documents/field_value.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "tests/game/data/database_fixture.h"

namespace {

using cloud::Array;
using cloud::Map;
using cloud::Value;
using engine::LogLevel;
using game::Database;
using game::UserData;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Most checks compare two sides of a cycle: the stored document, read back with Read(), and the
// record that db_ holds in memory.
class DatabaseProgressTest : public game_testing::DatabaseFixture {};

// Sets only the level, which is 1 for a new player, and leaves the other fields at UserData's own
// initial values. Tests compare whole records with it, so a change to those initial values shows
// up here too.
UserData NewPlayerRecord() {
  UserData data;
  data.level = 1;
  return data;
}

TEST_F(DatabaseProgressTest, NewPlayerGetsExactlyTheTenDefaultsAndOneCallback) {
  int loaded = 0;
  db_->Initialize(uid_, [&] { ++loaded; });
  ASSERT_TRUE(WaitFor([&] { return loaded == 1; }));
  // Seeing one callback cannot rule out a second, so the count is checked again after more time
  // has passed.
  Settle();
  EXPECT_EQ(loaded, 1);

  auto stored = Read(ProgressPath());
  ASSERT_TRUE(stored.Exists());
  // ElementsAre compares position by position, so this fixes the order of the keys as well as the
  // set.
  EXPECT_THAT(
      stored.Fields().Keys(),
      ElementsAre("level", "currentXP", "totalPoints", "trajetCompleted", "Devuvuvs", "Letters",
                  "Fragments", "distanceTraveled", "achievements", "WardrobeItems"));
  EXPECT_EQ(*stored.Find("level"), Value(1));
  EXPECT_EQ(*stored.Find("currentXP"), Value(0));
  EXPECT_EQ(*stored.Find("totalPoints"), Value(0));
  for (const char* list : {"trajetCompleted", "Devuvuvs", "Letters", "Fragments"})
    EXPECT_EQ(*stored.Find(list), Value(Array{})) << list;
  EXPECT_EQ(*stored.Find("distanceTraveled"), Value(0.0)) << "a number, not an integer";
  EXPECT_EQ(*stored.Find("achievements"), Value(Map{}));
  EXPECT_EQ(*stored.Find("WardrobeItems"), Value(Map{}));

  ASSERT_TRUE(db_->CurrentUserData().has_value());
  EXPECT_EQ(*db_->CurrentUserData(), NewPlayerRecord());
  EXPECT_EQ(db_->userId, uid_);
  // The whole Info list is compared, which pins the route: the check finds nothing, the defaults
  // are created, and the record is then loaded from the store.
  EXPECT_EQ(log_.Texts(LogLevel::Info),
            (std::vector<std::string>{"Initializing Database for user: " + uid_,
                                      "userData does not exist. Creating default data...",
                                      "Default userData created. Loading data...",
                                      "✅ UserData loaded successfully!"}));
  EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
}

// Fields absent from the document take the new player's values in memory only: level loads as 1
// although it was not stored.
TEST_F(DatabaseProgressTest, PartialDocumentLoadsWithDefaultsAndIsNotRewritten) {
  Seed(ProgressPath(), Map{{"Devuvuvs", Array{3, 5, 8}}, {"currentXP", 120}});
  InitializeAndWait();

  UserData expected = NewPlayerRecord();
  expected.Devuvuvs = {3, 5, 8};
  expected.currentXP = 120;
  EXPECT_EQ(db_->CurrentUserData(), expected);
  // Still the two seeded keys. Had the load written its defaults back, the other eight would be
  // here as well.
  EXPECT_THAT(Read(ProgressPath()).Fields().Keys(), ElementsAre("Devuvuvs", "currentXP"));
  EXPECT_TRUE(log_.Contains("userData found. Loading data..."));
}

// Only a stored boolean true becomes true. Other kinds read as false without failing the load, and
// their entries keep their keys instead of being dropped.
TEST_F(DatabaseProgressTest, AchievementAndWardrobeEntriesOfEveryKindBecomeFlags) {
  Map achievement{{"unlocked", true}, {"currentValue", 1}};
  Seed(
      ProgressPath(),
      Map{{"achievements", Map{{"first_steps", achievement},
                               {"plain_true", true},
                               {"plain_false", false},
                               {"count", 3},
                               {"label", "yes"}}},
          {"WardrobeItems",
           Map{{"hat", true}, {"scarf", "true"}, {"boots", false}, {"cape", nullptr}, {"belt", 1}}},
          {"distanceTraveled", 3}});
  InitializeAndWait();

  const UserData& data = *db_->CurrentUserData();
  // The map under "first_steps" gives false even though its own "unlocked" is true, because the
  // entry itself is not a boolean.
  EXPECT_EQ(data.achievements, (std::map<std::string, bool>{{"first_steps", false},
                                                            {"plain_true", true},
                                                            {"plain_false", false},
                                                            {"count", false},
                                                            {"label", false}}));
  // The string "true", the number 1 and null all count as false here.
  EXPECT_EQ(
      data.WardrobeItems,
      (std::map<std::string, bool>{
          {"hat", true}, {"scarf", false}, {"boots", false}, {"cape", false}, {"belt", false}}));
  EXPECT_FLOAT_EQ(data.distanceTraveled, 3.0f) << "an integer distance reads as a number";
}

TEST_F(DatabaseProgressTest, UnreadableFieldIsAParseErrorThatKeepsThePreviousRecord) {
  struct Case {
    const char* field;
    Value stored;
  };
  // One unreadable field per case, so the error can be matched to its name. 4294967396 is 2^32 +
  // 100 and would wrap to a believable 100. In Array{1, "two"} the first element is good, yet the
  // whole field is refused.
  const Case cases[] = {
      {"level", "3"},
      {"currentXP", int64_t{4294967396}},  // does not fit 32 bits: no silent wrap
      {"totalPoints", 2.5},
      {"Devuvuvs", Array{1, "two"}},
      {"Letters", "1,2"},
      {"trajetCompleted", Array{7}},
      {"distanceTraveled", "far"},
      {"achievements", Array{}},
      {"WardrobeItems", "hat"},
  };
  // Neither value is a new player's, so a reset to defaults or a half-loaded record would differ
  // from this one.
  UserData previous;
  previous.level = 9;
  previous.Letters = {4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Clearing per case lets the wait below see only this case's error, and lets the count of one
    // hold.
    log_.Clear();
    db_->SetCurrentUserData(previous);
    Seed(ProgressPath(), Map{{c.field, c.stored}});
    int loaded = 0;
    db_->Initialize(uid_, [&] { ++loaded; });
    ASSERT_TRUE(WaitFor([&] { return log_.ContainsSubstring("Error parsing user data: "); }));
    auto errors = log_.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], StartsWith("Error parsing user data: invalid-argument: field \"" +
                                      std::string(c.field) + "\""));
    Settle(2);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(db_->CurrentUserData(), previous);
  }
}

TEST_F(DatabaseProgressTest, EmptyUserIdNeitherReadsNorCallsBack) {
  // The armed fault serves as a probe: a matching read would use it up, so finding it still armed
  // afterwards shows that no read was sent.
  cloud::Faults::FailNext("documents.get", "", engine::Error("unavailable", "probe"));
  int loaded = 0;
  db_->Initialize("", [&] { ++loaded; });
  Step(5);
  EXPECT_EQ(cloud::Faults::Armed(), 1) << "no request was made";
  // The unused fault must not stay armed for a later read.
  cloud::Faults::Clear();
  EXPECT_EQ(loaded, 0);
  // Texts() without a level returns the whole log, so this is the only line written; the next
  // check adds that it is an error.
  EXPECT_EQ(log_.Texts(), std::vector<std::string>{"Initialize failed: userId is null or empty!"});
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Initialize failed: userId is null or empty!"));
}

// The slashes would turn the id into extra path segments. Such an id gets past the empty check in
// Initialize and is refused at the check step, as the error's prefix shows.
TEST_F(DatabaseProgressTest, UserIdThatIsNotOneDocumentNameIsRefused) {
  int loaded = 0;
  db_->Initialize(uid_ + "/userData/mainData/x", [&] { ++loaded; });
  ASSERT_TRUE(WaitFor([&] { return !log_.Texts(LogLevel::Error).empty(); }));
  EXPECT_THAT(log_.Texts(LogLevel::Error)[0],
              StartsWith("Failed to check userData: invalid-argument"));
  Settle();
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(Read(ProgressPath()).Exists());
}

// Every failed, cancelled or silent step ends the cycle without a callback
// and leaves the record as it was.
TEST_F(DatabaseProgressTest, FailedOrCancelledStepEndsTheCycle) {
  // Declared before the table because the lambdas there capture it by reference.
  const engine::Error down("unavailable", "the network is down");
  struct Case {
    const char* name;
    bool existing;  // the progress document is there before the cycle
    bool loadOnly;  // start at the load step
    // Takes the path so that the fault is tied to the progress document.
    std::function<void(const std::string& path)> arm;
    const char* error;  // the one error line, or nullptr for none
  };
  // The load failures start at the load step because the check also uses "documents.get" and would
  // take the fault first. The create failures need the document to be absent, or the check would
  // go straight to loading.
  const Case cases[] = {
      {"check read fails", false, false,
       [&](const std::string& p) { cloud::Faults::FailNext("documents.get", p, down); },
       "Failed to check userData: unavailable: the network is down"},
      {"check read cancelled", false, false,
       [](const std::string& p) { cloud::Faults::CancelNext("documents.get", p); },
       "Failed to check userData: cancelled: the request was cancelled"},
      {"create fails", false, false,
       [&](const std::string& p) { cloud::Faults::FailNext("documents.create", p, down); },
       "Failed to create userData: unavailable: the network is down"},
      {"create cancelled", false, false,
       [](const std::string& p) { cloud::Faults::CancelNext("documents.create", p); },
       "Failed to create userData: cancelled: the request was cancelled"},
      {"load read fails", true, true,
       [&](const std::string& p) { cloud::Faults::FailNext("documents.get", p, down); },
       "Failed to load userData: unavailable: the network is down"},
      {"load read cancelled", true, true,
       [](const std::string& p) { cloud::Faults::CancelNext("documents.get", p); },
       "Failed to load userData: cancelled: the request was cancelled"},
      {"read never answers", false, false,
       [](const std::string& p) { cloud::Faults::NoSnapshotNext("documents.get", p); }, nullptr},
  };
  UserData previous;
  previous.totalPoints = 77;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what an earlier case may have left, so that c.existing alone decides whether the
    // document is there.
    Ok(Docs().Document(ProgressPath()).DeleteAsync());
    if (c.existing) Seed(ProgressPath(), Map{{"totalPoints", 5}});
    db_->SetCurrentUserData(previous);
    log_.Clear();
    // Armed after the delete and the seed, so the next matching request is the cycle's own.
    c.arm(ProgressPath());
    int loaded = 0;
    // The steps are called directly here, without Initialize, so the test sets the user id itself.
    db_->userId = uid_;
    if (c.loadOnly)
      db_->LoadUserData([&] { ++loaded; });
    else
      db_->CheckOrCreateUserData([&] { ++loaded; });
    if (c.error) {
      ASSERT_TRUE(WaitForLine(c.error));
    }
    // When the read never answers there is no line to wait for, and this pause is the only chance
    // for a wrong callback or error to appear.
    Settle();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(), c.error ? 1u : 0u);
    EXPECT_EQ(db_->CurrentUserData(), previous);
    EXPECT_EQ(Read(ProgressPath()).Exists(), c.existing) << "nothing was written";
    // Keeps a fault that was not used up from reaching the next case.
    cloud::Faults::Clear();
  }
}

// The load step finds nothing, warns, and hands over to check and create, which load again. The
// callback travels along that route and must still run once, not once per load.
TEST_F(DatabaseProgressTest, MissingDocumentAtLoadGoesBackToTheCheckStep) {
  db_->userId = uid_;
  int loaded = 0;
  db_->LoadUserData([&] { ++loaded; });
  ASSERT_TRUE(WaitFor([&] { return loaded == 1; }));
  Settle();
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "UserData not found — creating default..."));
  EXPECT_TRUE(log_.Contains("Default userData created. Loading data..."));
  EXPECT_EQ(Read(ProgressPath()).Fields().size(), 10u);
}

// Both cycles can find the document missing. The one whose create comes second must still load and
// call back, without logging an error.
TEST_F(DatabaseProgressTest, TwoCyclesInOneSceneEachCallBackOnce) {
  int first = 0, second = 0;
  db_->Initialize(uid_, [&] { ++first; });
  db_->Initialize(uid_, [&] { ++second; });
  ASSERT_TRUE(WaitFor([&] { return first == 1 && second == 1; }));
  Settle();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Read(ProgressPath()).Fields().size(), 10u);
  EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
}

// Between the check's read and its write, another device creates the
// document and records an item: the check must not wipe it.
TEST_F(DatabaseProgressTest, CheckNeverOverwritesADocumentCreatedMeanwhile) {
  // Holds back the answer to the check's read, so the Seed below lands after that read but before
  // the create.
  cloud::Faults::DelayNext("documents.get", ProgressPath(), 10);
  int loaded = 0;
  db_->Initialize(uid_, [&] { ++loaded; });
  Seed(ProgressPath(), Map{{"Devuvuvs", Array{42}}, {"totalPoints", 15}});
  ASSERT_TRUE(WaitFor([&] { return loaded == 1; }));
  EXPECT_TRUE(log_.Contains("userData does not exist. Creating default data..."))
      << "the check read before the other device wrote";
  auto stored = Read(ProgressPath());
  EXPECT_EQ(*stored.Find("Devuvuvs"), Value(Array{42}));
  // "level" is among the defaults, so its absence shows that they were neither written over the
  // other device's document nor merged into it.
  EXPECT_FALSE(stored.ContainsField("level"));
  EXPECT_EQ(db_->CurrentUserData()->Devuvuvs, std::vector<int32_t>{42});
  EXPECT_EQ(db_->CurrentUserData()->totalPoints, 15);
}

TEST_F(DatabaseProgressTest, FirstCopySurvivesSceneChangesAndLaterCopiesDestroyThemselves) {
  // Held as a Ref so that the test can ask after the scene change whether the object still exists.
  engine::Ref<Database> first = db_;
  EXPECT_EQ(Database::instance.get(), db_);
  InitializeAndWait();

  // Both scenes build a Database of their own, so loading "Game" brings a second copy while the
  // first is alive.
  auto build = [] { engine::GameObject::Create("Database").AddComponent<Database>(); };
  engine().Scenes().SetBuildList({{"SignIn", build}, {"Game", build}});
  engine::SceneManager::LoadScene("Game");
  Step(2);
  ASSERT_TRUE(first) << "the first copy survives the scene change";
  EXPECT_EQ(Database::instance.get(), first.get());
  EXPECT_EQ(engine::Engine::Current().Objects().FindAllOfType<Database>().size(), 1u)
      << "the scene's own copy destroyed itself";
  EXPECT_EQ(first->userId, uid_);
  // The record was loaded before the scene change, so the surviving copy kept its data as well as
  // its identity.
  EXPECT_EQ(first->CurrentUserData(), NewPlayerRecord());
}

}  // namespace
