// Single-field reads and writes against the real store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/data/database_fixture.h"

namespace {

using cloud::Array;
using cloud::Map;
using cloud::Value;
using engine::LogLevel;
using ::testing::StartsWith;

// Exercises single-field reads and writes of a live Database for one signed-in player. A test
// seeds or arms the store, makes the call, waits for the callback or task, then compares the
// stored document, the record in memory or the exact log lines. Profile fields sit in the document
// named after the player's id under users; UpdateField instead works on the progress document and
// needs Initialize first. The log is shared by the calls of a test, so it is cleared before a step
// whose lines are counted. A fault is armed before the request it is meant to hit.
class DatabaseFieldsTest : public game_testing::DatabaseFixture {
 protected:
  std::string ProfilePath() const { return "users/" + uid_; }
};

TEST_F(DatabaseFieldsTest, UpdateAttributeChangesOneTextFieldAndCallsBackOnce) {
  Seed(ProfilePath(), Map{{"username", "amina"}, {"displayName", "Amina"}});
  std::vector<std::pair<bool, std::string>> calls;
  // Each callback is kept in a list, so a second call would show as a second entry. The lambda
  // refers to a local, which is why the list is declared before the call and outlives the waits.
  db_->UpdateAttributeFirebase("users", uid_, "displayName", "Amina B.",
                               [&](bool ok, std::string error) { calls.emplace_back(ok, error); });
  ASSERT_TRUE(WaitFor([&] { return !calls.empty(); }));
  EXPECT_EQ(Read(ProfilePath()).Fields(),
            (Map{{"username", "amina"}, {"displayName", "Amina B."}}));

  db_->UpdateAttributeFirebase("users", uid_, "displayName", "Amina C.");
  Settle();
  EXPECT_EQ(*Read(ProfilePath()).Find("displayName"), Value("Amina C."));
  EXPECT_EQ(calls, (std::vector<std::pair<bool, std::string>>{{true, ""}}));
  EXPECT_TRUE(log_.Texts().empty()) << "success is silent";
}

TEST_F(DatabaseFieldsTest, UpdateAttributeFailureIsLoggedAndReported) {
  struct Case {
    const char* name;
    std::function<void()> arm;
    std::string kind;
  };
  // Nothing in this test seeds the profile, so the first case needs no arming: the update finds no
  // document. In the other two the armed fault decides, and the kind is unavailable or cancelled
  // instead of not-found.
  const Case cases[] = {
      {"missing document", [] {}, "not-found"},
      {"failed update",
       [this] {
         cloud::Faults::FailNext("documents.update", ProfilePath(),
                                 engine::Error("unavailable", "the network is down"));
       },
       "unavailable"},
      {"cancelled update", [this] { cloud::Faults::CancelNext("documents.update", ProfilePath()); },
       "cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    c.arm();
    std::vector<std::pair<bool, std::string>> calls;
    db_->UpdateAttributeFirebase(
        "users", uid_, "displayName", "Amina",
        [&](bool ok, std::string error) { calls.emplace_back(ok, error); });
    ASSERT_TRUE(WaitFor([&] { return !calls.empty(); }));
    Settle(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].first);
    EXPECT_FALSE(calls[0].second.empty());
    // The log line carries the kind and then the same text the callback got, so the callback's
    // text comes without the kind prefix.
    EXPECT_EQ(
        log_.Texts(LogLevel::Error),
        std::vector<std::string>{"Firestore update failed: " + c.kind + ": " + calls[0].second});
    // A failed update must not create the profile; a document left here would also change what the
    // next case meets.
    EXPECT_FALSE(Read(ProfilePath()).Exists());
  }
}

TEST_F(DatabaseFieldsTest, TypedReadAnswersTheValueOrTheDefaultWithItsLogLine) {
  // One document serves nearly all the cases. It holds a null, which differs from a field that is
  // absent, and 2^40 = 1099511627776, which exceeds the 32-bit limit of 2147483647.
  Seed(ProfilePath(), Map{{"username", "amina"},
                          {"location", nullptr},
                          {"CharacterIndex", 3},
                          {"settings", Map{{"theme", "dark"}}},
                          {"big", int64_t{1} << 40}});
  using Text = std::optional<std::string>;
  auto text = [&](std::string document, std::string field) {
    return Wait(db_->LoadAttributeFirebaseAsync<Text>("users", document, field));
  };
  auto number = [&](std::string field) {
    return Wait(db_->LoadAttributeFirebaseAsync<int32_t>("users", uid_, field));
  };
  struct Case {
    const char* name;
    // Runs the read when called. Info cases return true if the answer differs from the stored
    // value, the rest if it equals the default: CharacterIndex gives 3 != 3, false, and score
    // gives 0 == 0, true.
    std::function<bool()> answerIsDefault;
    LogLevel level;
    std::string line;  // exact, or the start of an error line
  };
  // Null and an absent field both answer nullopt, so just the level and the line tell them apart:
  // Info with "location = null" against Warning with "Field not found".
  const Case cases[] = {
      {"stored text", [&] { return text(uid_, "username").Result() != "amina"; }, LogLevel::Info,
       "Firestore field loaded: username = amina"},
      {"stored null", [&] { return text(uid_, "location").Result() != std::nullopt; },
       LogLevel::Info, "Firestore field loaded: location = null"},
      {"missing field", [&] { return !text(uid_, "userTag").Result().has_value(); },
       LogLevel::Warning, "Field not found: userTag"},
      {"missing document", [&] { return !text("nobody", "username").Result().has_value(); },
       LogLevel::Warning, "Document does not exist: nobody"},
      {"a map as text", [&] { return !text(uid_, "settings").Result().has_value(); },
       LogLevel::Error, "Failed to get field value: invalid-argument: field \"settings\""},
      {"stored integer", [&] { return number("CharacterIndex").Result() != 3; }, LogLevel::Info,
       "Firestore field loaded: CharacterIndex = 3"},
      {"missing integer", [&] { return number("score").Result() == 0; }, LogLevel::Warning,
       "Field not found: score"},
      {"text as an integer", [&] { return number("username").Result() == 0; }, LogLevel::Error,
       "Failed to get field value: invalid-argument: field \"username\""},
      {"too big for 32 bits", [&] { return number("big").Result() == 0; }, LogLevel::Error,
       "Failed to get field value: invalid-argument: field \"big\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    bool isDefault = c.answerIsDefault();
    EXPECT_EQ(isDefault, c.level != LogLevel::Info);
    auto lines = log_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, c.level);
    if (c.level == LogLevel::Error) {
      EXPECT_THAT(lines[0].text, StartsWith(c.line));
    } else {
      EXPECT_EQ(lines[0].text, c.line);
    }
  }
}

TEST_F(DatabaseFieldsTest, TypedReadNeverFails) {
  using Text = std::optional<std::string>;
  cloud::Faults::FailNext("documents.get", ProfilePath(), engine::Error("unavailable", "down"));
  auto failed = Wait(db_->LoadAttributeFirebaseAsync<Text>("users", uid_, "username"));
  // The failed request still ends as a completed task with the default. Just the error line tells
  // it from a field that is not stored.
  ASSERT_TRUE(failed.IsCompletedSuccessfully());
  EXPECT_EQ(failed.Result(), std::nullopt);
  EXPECT_EQ(log_.Texts(LogLevel::Error),
            std::vector<std::string>{"Failed to get field value: unavailable: down"});

  cloud::Faults::CancelNext("documents.get", ProfilePath());
  // The default follows the type asked for: nullopt for optional text, 0 for int32_t and false for
  // bool. A cancelled request answers it too, rather than cancelling the task.
  auto cancelled = Wait(db_->LoadAttributeFirebaseAsync<bool>("users", uid_, "verified"));
  ASSERT_TRUE(cancelled.IsCompletedSuccessfully());
  EXPECT_FALSE(cancelled.Result());

  // A document name that would reach another path is never read.
  auto stray =
      Wait(db_->LoadAttributeFirebaseAsync<Text>("users", uid_ + "/userData/mainData", "level"));
  ASSERT_TRUE(stray.IsCompletedSuccessfully());
  EXPECT_EQ(stray.Result(), std::nullopt);
}

// The four profile fields the sign-in reads together.
TEST_F(DatabaseFieldsTest, FourTypedReadsTogetherEachAnswer) {
  Seed(ProfilePath(), Map{{"username", "amina"}, {"dateofBirth", "1/2/2000"}, {"userTag", "0000"}});
  using Text = std::optional<std::string>;
  std::vector<engine::Task<Text>> reads;
  for (const char* field : {"dateofBirth", "location", "userTag", "username"})
    reads.push_back(db_->LoadAttributeFirebaseAsync<Text>("users", uid_, field));
  // WhenAll is given the tasks in the order they were pushed, and the results are expected in that
  // order, whichever read ends first.
  auto all = Wait(engine::WhenAll(reads));
  ASSERT_TRUE(all.IsCompletedSuccessfully());
  EXPECT_EQ(all.Result(), (std::vector<Text>{"1/2/2000", std::nullopt, "0000", "amina"}));
}

TEST_F(DatabaseFieldsTest, UpdateFieldBeforeInitializeDoesNothing) {
  // The fault serves as a probe: a request would use it up and Armed would fall to 0, so a count
  // of 1 shows that nothing was sent.
  cloud::Faults::FailNext("documents.update", "", engine::Error("unavailable", "probe"));
  db_->UpdateField("totalPoints", 50);
  Step(5);
  EXPECT_EQ(cloud::Faults::Armed(), 1) << "no request was made";
  cloud::Faults::Clear();
  EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(DatabaseFieldsTest, UpdateFieldStoresTheValueAndMirrorsItWhenItFits) {
  // Nothing is seeded here, so the progress document that the updates write to comes from
  // Initialize.
  InitializeAndWait();
  log_.Clear();
  struct Case {
    const char* field;
    Value value;
    bool mirrored;
    const char* line;
  };
  const Case cases[] = {
      {"totalPoints", int32_t{50}, true, "totalPoints updated to 50"},
      {"distanceTraveled", 2.5, true, "distanceTraveled updated to 2.5"},
      {"Letters", Array{4, 8}, true, nullptr},
      {"WardrobeItems", Map{{"hat", true}}, true, nullptr},
      {"mood", "calm", false, "mood updated to calm"},  // no such field in the record
      {"level", int64_t{5000000000}, false, "level updated to 5000000000"},  // over 32 bits
      {"achievements", Map{{"x", 1}}, false, nullptr},  // entries must be flags
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // A copy, not the pointer, so the update cannot change it. Each case starts from the record
    // the previous one left, which means a mirrored value must differ from the current one to be
    // noticed.
    game::UserData before = *db_->CurrentUserData();
    log_.Clear();
    db_->UpdateField(c.field, c.value);
    ASSERT_TRUE(WaitFor([&] { return !log_.Texts(LogLevel::Info).empty(); }));
    Settle(1);
    EXPECT_EQ(*Read(ProgressPath()).Find(c.field), c.value) << "stored either way";
    EXPECT_EQ(*db_->CurrentUserData() == before, !c.mirrored);
    if (c.line) {
      EXPECT_EQ(log_.Texts(LogLevel::Info), std::vector<std::string>{c.line});
    }
    // A value the record cannot hold is an error; a name it lacks is not.
    EXPECT_EQ(log_.Texts(LogLevel::Error).size(),
              !c.mirrored && std::string(c.field) != "mood" ? 1u : 0u);
  }
  EXPECT_EQ(db_->CurrentUserData()->totalPoints, 50);
  EXPECT_FLOAT_EQ(db_->CurrentUserData()->distanceTraveled, 2.5f);
  EXPECT_EQ(db_->CurrentUserData()->Letters, (std::vector<int32_t>{4, 8}));
  EXPECT_EQ(db_->CurrentUserData()->WardrobeItems, (std::map<std::string, bool>{{"hat", true}}));
  // 5000000000 is above 2147483647, so the record keeps level 1 while the store holds the larger
  // number.
  EXPECT_EQ(db_->CurrentUserData()->level, 1);
}

TEST_F(DatabaseFieldsTest, FailedUpdateFieldLeavesTheRecord) {
  InitializeAndWait();
  log_.Clear();
  // Armed after the load, so it is UpdateField's own write that fails. The call passes no
  // callback, and the log line reports the failure.
  cloud::Faults::FailNext("documents.update", ProgressPath(), engine::Error("unavailable", "down"));
  db_->UpdateField("totalPoints", 50);
  ASSERT_TRUE(WaitForLine("Failed to update field: unavailable: down"));
  EXPECT_EQ(db_->CurrentUserData()->totalPoints, 0);
  EXPECT_EQ(*Read(ProgressPath()).Find("totalPoints"), Value(0));
  EXPECT_EQ(log_.Texts().size(), 1u);
}

TEST_F(DatabaseFieldsTest, UsernameReadAnswersEveryCase) {
  using Text = std::optional<std::string>;
  cloud::Faults::FailNext("documents.get", "", engine::Error("unavailable", "probe"));
  EXPECT_EQ(Wait(db_->GetUsernameAsync("")).Result(), std::nullopt);
  EXPECT_EQ(cloud::Faults::Armed(), 1) << "no request for an empty id";
  cloud::Faults::Clear();

  struct Case {
    const char* name;
    std::function<void()> arrange;
    Text answer;
    LogLevel level;
    std::string line;
  };
  // Order matters: "no document" has to run before the cases that seed the profile. In the last
  // case a document is stored, but the armed fault decides the answer.
  const Case cases[] = {
      {"empty id", [] {}, std::nullopt, LogLevel::Error,
       "❌ User ID is null or empty. Cannot fetch username."},
      {"no document", [] {}, std::nullopt, LogLevel::Warning,
       "⚠️ No document found for this user ID."},
      {"no username",
       [this] {
         Seed(ProfilePath(), Map{{"email", "a@b.c"}});
       },
       std::nullopt, LogLevel::Warning, "⚠️ Field 'username' not found in Firestore document."},
      {"username",
       [this] {
         Seed(ProfilePath(), Map{{"username", "amina"}});
       },
       "amina", LogLevel::Info, "✅ Username loaded: amina"},
      {"not text",
       [this] {
         Seed(ProfilePath(), Map{{"username", 12}});
       },
       std::nullopt, LogLevel::Error,
       "❌ Error getting username: invalid-argument: field \"username\""},
      {"failed read",
       [this] {
         cloud::Faults::FailNext("documents.get", ProfilePath(),
                                 engine::Error("unavailable", "down"));
       },
       std::nullopt, LogLevel::Error, "❌ Error getting username: unavailable: down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    log_.Clear();
    // The case's name picks the argument; renaming "empty id" would send the player's id instead.
    auto answer = Wait(db_->GetUsernameAsync(std::string(c.name) == "empty id" ? "" : uid_));
    ASSERT_TRUE(answer.IsCompletedSuccessfully());
    EXPECT_EQ(answer.Result(), c.answer);
    auto lines = log_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, c.level);
    EXPECT_THAT(lines[0].text, StartsWith(c.line));
  }
}

// A Database that goes while its requests are out keeps its promises: the
// reads that never fail still answer their defaults; a write is cancelled.
TEST_F(DatabaseFieldsTest, OperationsOfADestroyedDatabaseStillEnd) {
  Seed(ProfilePath(), Map{{"username", "amina"}, {"CharacterIndex", 3}});
  Seed(ProgressPath(), Map{{"Devuvuvs", Array{}}});
  // The delays keep the requests out while the Database is destroyed; if a read finished before
  // that, its task could carry the stored value 3 or amina.
  cloud::Faults::DelayNext("documents.get", ProfilePath(), 5, 2);
  cloud::Faults::DelayNext("documents.update", ProgressPath(), 5);
  auto index = db_->LoadAttributeFirebaseAsync<int32_t>("users", uid_, "CharacterIndex");
  auto name = db_->GetUsernameAsync(uid_);
  auto added = db_->AddDevuvuvs(uid_, 7, 10, 25);
  // db_ must not be used from here on; what follows goes through the tasks and the store.
  engine::Destroy(db_->gameObject());
  for (engine::Task<void> task : {engine::AsVoidTask(index), engine::AsVoidTask(name), added})
    Wait(task);
  ASSERT_TRUE(index.IsCompletedSuccessfully());
  // The document holds 3, but its answer comes too late for the destroyed Database, so the read
  // gives the int32_t default.
  EXPECT_EQ(index.Result(), 0);
  ASSERT_TRUE(name.IsCompletedSuccessfully());
  EXPECT_EQ(name.Result(), std::nullopt);
  EXPECT_TRUE(added.IsCanceled());
  Settle();
  EXPECT_EQ(Read(ProgressPath()).Get<Array>("Devuvuvs"), Array{7})
      << "the update itself was sent and stored";
}

}  // namespace
