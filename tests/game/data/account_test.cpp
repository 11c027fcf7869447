/*
 * Drives Account against a simulated cloud and a device directory, and checks its tags, its
 * profile writes, its local copies and its change events. A typical test signs a user up, creates
 * the Account component, calls SaveAccount or SaveCharacter, waits for a task or a log line, and
 * then compares the server document, the preferences on disk and Account's static fields. The
 * sign-up has to come before the component, because Account takes its identity from the user it
 * finds when it starts. Faults are armed just before the call they should hit. Log texts are both
 * wait signals and expected results, so rewording a message in Account breaks tests here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cloud/auth/auth.h"
#include "cloud/auth/outbox.h"
#include "cloud/documents/documents.h"
#include "cloud/faults.h"
#include "device/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/data/account.h"
#include "tests/support/player_fixture.h"

namespace {

using cloud::Value;
using engine::LogLevel;
using game::Account;

TEST(AccountTag, EveryTagIsAHashAndSixCharactersOfTheAlphabet) {
  const std::string alphabet = Account::kTagAlphabet;
  ASSERT_EQ(alphabet.size(), 62u);
  engine::Random::InitState(2027);
  const std::string first = Account::GenerateTag();
  // Going back to the same seed must repeat the first tag. The retry test further down relies on
  // this to know in advance which tags will be drawn.
  engine::Random::InitState(2027);
  EXPECT_EQ(Account::GenerateTag(), first) << "the draw follows the seed";

  // 2000 tags of six characters make 12,000 draws, about 190 for each of the 62 characters. A
  // character missing from the set therefore points to a wrong index range, such as a last
  // character that is never reached, and not to bad luck.
  std::set<char> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string tag = Account::GenerateTag();
    ASSERT_EQ(tag.size(), 7u) << tag;
    ASSERT_EQ(tag[0], '#') << tag;
    // Starts at 1 because position 0 holds the hash, which is not part of the alphabet.
    for (size_t k = 1; k < tag.size(); ++k) {
      ASSERT_NE(alphabet.find(tag[k]), std::string::npos) << tag;
      seen.insert(tag[k]);
    }
    ASSERT_TRUE(Account::IsRealTag(tag));
  }
  EXPECT_EQ(seen.size(), 62u) << "every character of the alphabet can be drawn";

  struct Case {
    std::string tag;
    bool real;
  };
  // A real tag is a hash plus exactly six alphabet characters. "#00000" has only five after the
  // hash and "#ABCDEFG" has seven, "#ABC12!" has the right length but a character outside the
  // alphabet, and "ABCDEFG" has seven characters but no hash. "#00000" and "0000" are the
  // placeholders that later tests find on the device and on the server.
  for (const auto& c : std::vector<Case>{{"#aZ09xY", true},
                                         {"#00000", false},
                                         {"0000", false},
                                         {"", false},
                                         {"#ABC12!", false},
                                         {"ABCDEFG", false},
                                         {"#ABCDEFG", false}})
    EXPECT_EQ(Account::IsRealTag(c.tag), c.real) << c.tag;
}

// Adds to the player fixture a sign-up by phone, the creation of the component, a reader for the
// preferences on disk and two ways to wait for asynchronous work.
class AccountTest : public testing_support::PlayerFixture {
 protected:
  static constexpr const char* kEmail = "amal@example.org";

  // A player with a phone number and no e-mail.
  std::string SignUpByPhone() {
    const std::string number = "+212600000042";
    // The callback captures this pointer by value and so shares ownership, which keeps the string
    // alive however long the listener's copy of the callback lives.
    auto id = std::make_shared<std::string>();
    cloud::PhoneVerificationListener listener;
    listener.on_code_sent = [id](const std::string& verification_id, const std::string&) {
      *id = verification_id;
    };
    cloud::Auth::DefaultInstance()->PhoneProvider().VerifyPhoneNumber({number, 60'000, {}},
                                                                      listener);
    // The verification id arrives through the callback, and no credential can be built until it is
    // there.
    WaitFor([&] { return !id->empty(); }, "the code");
    auto sms = cloud::Outbox::LatestSmsTo(cloud_dir_.str(), number);
    // The ASSERT macros return void and cannot be used in a function that returns a string. The
    // check therefore only records a failure, and the lines below fall back to an empty code and
    // an empty user id instead of reading a missing value.
    EXPECT_TRUE(sms);
    auto task = cloud::Auth::DefaultInstance()->SignInWithCredential(
        cloud::PhoneAuthProvider::GetCredential(*id, sms ? sms->code : ""));
    WaitFor([&] { return task.IsCompleted(); }, "the phone sign-in");
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.Exception().FullText();
    return task.IsCompletedSuccessfully() ? task.Result().user_id : std::string();
  }

  Account& CreateAccount() {
    auto& account = engine::GameObject::Create("Account").AddComponent<Account>();
    // One step lets the component's start-up run, so the identity is already set when the caller
    // gets the reference.
    Step();
    return account;
  }

  // What the next run of the phone would find.
  std::string Stored(const std::string& key) {
    // Opens the preferences file anew instead of asking the running game, so a value that was set
    // in memory but not written to disk shows up as absent. The "<absent>" text keeps a missing
    // key apart from a stored empty string.
    device::Preferences disk(device_dir_.path() / device::Preferences::kFileName);
    return disk.HasKey(key) ? disk.GetString(key, "?") : "<absent>";
  }

  // Matches any line logged so far, so it returns at once if the text is already there. A test
  // that expects the same message twice cannot use it to wait for the second one.
  void WaitForLog(const std::string& part) {
    WaitFor([&] { return log_.ContainsSubstring(part); }, "the log line \"" + part + "\"");
  }
  template <class T>
  void WaitForAsync(const engine::Async<T>& async) {
    // Completion covers failure as well as success. Callers have to check the outcome themselves,
    // here mostly through the log.
    WaitFor([&] { return async.IsCompleted(); }, "the operation");
  }
};

TEST_F(AccountTest, AccountCreationWritesTheProfileAndAssignsAFreeTag) {
  const std::string uid = SignUp(kEmail);
  auto& account = CreateAccount();
  account.SaveAccount("amal", "2000-02-29", "Rabat");
  EXPECT_EQ(Account::DisplayName(), "amal") << "set before the call returns";
  EXPECT_EQ(Account::_userId, uid);
  // The operation returned by SaveAccount is not awaited. This line marks the end of the tag
  // assignment, after which the server and the disk must both hold the tag.
  WaitForLog("Tag assigned successfully: ");

  const std::string tag = Account::_userTag;
  EXPECT_TRUE(Account::IsRealTag(tag)) << tag;
  const auto profile = ReadAsServer("users/" + uid);
  // Compares the whole map, so an additional or misspelled field fails the test just as a wrong
  // value does.
  EXPECT_EQ(profile.Fields(), (cloud::Map{{"username", "amal"},
                                          {"email", "amal@example.org"},
                                          {"dateofBirth", "2000-02-29"},
                                          {"location", "Rabat"},
                                          {"userTag", tag}}));
  // Pairs a preference key with its expected text. The keys differ from the server's field names:
  // "dateofBirth" in the profile is "UserDateOfBirth" on the device.
  struct Copy {
    std::string key, value;
  };
  for (const auto& c : std::vector<Copy>{{"UserMail", "amal@example.org"},
                                         {"UserId", uid},
                                         {"UserUsername", "amal"},
                                         {"UserDateOfBirth", "2000-02-29"},
                                         {"UserLocation", "Rabat"},
                                         {"UserTag", tag}})
    EXPECT_EQ(Stored(c.key), c.value) << c.key;
  // The list is exact, so order and number of lines count. The first message joins name, date and
  // place without separators.
  EXPECT_EQ(
      log_.Texts(LogLevel::Info),
      (std::vector<std::string>{"Trying to load playerData into device... amal2000-02-29Rabat",
                                "Tag assigned successfully: " + tag}));
  EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
}

TEST_F(AccountTest, ATakenTagIsDrawnAgainAndOnlyTheFreeOneLands) {
  // Draws the next two tags of seed 99, then rewinds the generator so that Account draws the same
  // two. Any other use of Random between the second seeding and the tag assignment would shift the
  // sequence and break the expectation.
  engine::Random::InitState(99);
  const std::string taken = Account::GenerateTag();
  const std::string free_tag = Account::GenerateTag();
  engine::Random::InitState(99);

  const std::string uid = SignUp(kEmail);
  // Another user already holds the first tag, so the query for it finds a match and Account has to
  // go on to the second draw.
  SeedAsServer("users/someone-else", {{"username", "other"}, {"userTag", taken}});
  CreateAccount().SaveAccount("amal", "2000-02-29", "Rabat");
  WaitForLog("Tag assigned successfully: ");

  EXPECT_EQ(Account::_userTag, free_tag);
  EXPECT_EQ(ReadAsServer("users/" + uid).Get<std::string>("userTag"), free_tag);
  EXPECT_EQ(Stored("UserTag"), free_tag);
  EXPECT_FALSE(log_.ContainsSubstring(taken));
}

TEST_F(AccountTest, AFailedTagQueryLeavesThePlaceholders) {
  const std::string uid = SignUp(kEmail);
  // Armed after the sign-up and before the save, so that the query it hits is the search for a
  // tag's owner.
  cloud::Faults::FailNext("documents.query", "users",
                          engine::Error("unavailable", "the store is down"));
  CreateAccount().SaveAccount("amal", "2000-02-29", "Rabat");
  WaitForLog("Error checking userTag: ");
  // A few more steps give a late retry or a second error the chance to appear before the log is
  // counted.
  Step(3);

  const auto errors = log_.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for the prefix.
  EXPECT_EQ(errors[0].rfind("Error checking userTag: ", 0), 0u);
  EXPECT_NE(errors[0].find("the store is down"), std::string::npos);
  // The profile itself was written before the query failed, so it keeps the placeholder "0000".
  // The device copy has its own placeholder, "#00000", and the static field stays empty because
  // neither of them is a real tag.
  EXPECT_EQ(ReadAsServer("users/" + uid).Get<std::string>("userTag"), "0000");
  EXPECT_EQ(Stored("UserTag"), "#00000");
  EXPECT_EQ(Account::_userTag, "");
}

TEST_F(AccountTest, AFailedProfileWriteKeepsTheLocalStepsAndAssignsNoTag) {
  const std::string uid = SignUp(kEmail);
  cloud::Faults::FailNext("documents.set", "users/" + uid,
                          engine::Error("unavailable", "write refused"));
  auto save = CreateAccount().SaveAccount("amal", "2000-02-29", "Rabat");
  // The operation completes even though the write is refused. The steps after it would reveal a
  // tag assignment that was started regardless.
  WaitForAsync(save);
  Step(5);

  EXPECT_EQ(log_.Texts(LogLevel::Error),
            (std::vector<std::string>{"Error while saving username: write refused"}));
  EXPECT_FALSE(ReadAsServer("users/" + uid).Exists());
  // The display name and the preferences do not depend on the server write, so they hold the new
  // values although no profile document exists.
  EXPECT_EQ(Account::DisplayName(), "amal");
  EXPECT_EQ(Stored("UserUsername"), "amal");
  EXPECT_EQ(Account::_userTag, "");
  EXPECT_FALSE(log_.ContainsSubstring("Tag assigned"));
}

TEST_F(AccountTest, SavingWithNobodySignedInChangesNothing) {
  auto save = CreateAccount().SaveAccount("amal", "2000-02-29", "Rabat");
  WaitForAsync(save);
  // Reads the log at all levels: the error is the only line, so the message about loading data
  // into the device was not reached either.
  EXPECT_EQ(log_.Texts(),
            (std::vector<std::string>{"Error while saving username: No user is signed in."}));
  EXPECT_EQ(Account::DisplayName(), "");
  EXPECT_EQ(Stored("UserUsername"), "<absent>");
}

// The account form sent again for a profile that already exists.
class AccountResubmit : public AccountTest, public testing::WithParamInterface<std::string> {};

TEST_P(AccountResubmit, KeepsTheCharacterAndARealTag) {
  const std::string stored_tag = GetParam();
  // The expected branch follows from the parameter: "#AbC123" is real and must survive, while
  // "0000" is a placeholder and must be replaced.
  const bool keeps_tag = Account::IsRealTag(stored_tag);
  const std::string uid = SignUp(kEmail);
  // CharacterIndex and displayName are not among the values SaveAccount receives. They survive
  // only if it merges its fields into the document instead of replacing it.
  SeedAsServer("users/" + uid, {{"username", "old"},
                                {"CharacterIndex", 2},
                                {"displayName", "Shown"},
                                {"userTag", stored_tag}});
  auto save = CreateAccount().SaveAccount("new", "1999-12-31", "Agadir");
  WaitForAsync(save);
  // Only the placeholder case logs an assignment. Waiting for the line in the other case would run
  // into the time limit.
  if (!keeps_tag) WaitForLog("Tag assigned successfully: ");
  Step(3);

  const auto profile = ReadAsServer("users/" + uid);
  EXPECT_EQ(profile.Get<std::string>("username"), "new");
  EXPECT_EQ(profile.Get<int64_t>("CharacterIndex"), 2);
  EXPECT_EQ(profile.Get<std::string>("displayName"), "Shown");
  if (keeps_tag) {
    EXPECT_EQ(profile.Get<std::string>("userTag"), stored_tag);
    EXPECT_EQ(Account::_userTag, stored_tag);
    EXPECT_EQ(Stored("UserTag"), stored_tag);
    EXPECT_FALSE(log_.ContainsSubstring("Tag assigned")) << "no second tag is drawn";
  } else {
    // The new tag is drawn at random, so the test checks its form and that the device and the
    // static field agree, not a fixed text.
    EXPECT_TRUE(Account::IsRealTag(profile.Get<std::string>("userTag")));
    EXPECT_EQ(Stored("UserTag"), Account::_userTag);
  }
}

INSTANTIATE_TEST_SUITE_P(StoredTags, AccountResubmit, testing::Values("#AbC123", "0000"));

TEST_F(AccountTest, ACharacterChosenBeforeTheProfileLandsIsKept) {
  const std::string uid = SignUp(kEmail);
  auto& account = CreateAccount();
  // The form moves on at once: the choice is written while the profile
  // write is still on its way.
  account.SaveAccount("amal", "2000-02-29", "Rabat");
  // Starts before the profile write has been awaited, so two writes to the same document overlap.
  // Neither may wipe out the fields of the other, and both sets are checked below.
  auto choice = account.SaveCharacter(3);
  WaitForAsync(choice);
  WaitForLog("Tag assigned successfully: ");

  const auto profile = ReadAsServer("users/" + uid);
  EXPECT_EQ(profile.Get<int64_t>("CharacterIndex"), 3);
  EXPECT_EQ(profile.Get<std::string>("username"), "amal");
  EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());

  // Armed only after the earlier writes have finished, so that it hits the next SaveCharacter
  // call. The stored index must then stay at 3 and not become 1.
  cloud::Faults::FailNext("documents.set", "users/" + uid, engine::Error("unavailable", "offline"));
  auto failed = account.SaveCharacter(1);
  WaitForAsync(failed);
  EXPECT_EQ(log_.Texts(LogLevel::Error),
            (std::vector<std::string>{"Error while saving Character: offline"}));
  EXPECT_EQ(ReadAsServer("users/" + uid).Get<int64_t>("CharacterIndex"), 3);
}

TEST_F(AccountTest, APlayerWithoutEmailGetsANullEmailAndNoLocalCopy) {
  const std::string uid = SignUpByPhone();
  auto save = CreateAccount().SaveAccount("amal", "2000-02-29", "Rabat");
  WaitForAsync(save);
  WaitForLog("Tag assigned successfully: ");

  const auto profile = ReadAsServer("users/" + uid);
  // The field has to be present and hold null, which is different from being left out. The ASSERT
  // also protects the dereference on the next line.
  ASSERT_TRUE(profile.Find("email"));
  EXPECT_TRUE(profile.Find("email")->IsNull());
  EXPECT_EQ(Stored("UserMail"), "<absent>");
  EXPECT_EQ(Stored("UserId"), uid);
  EXPECT_EQ(Account::_userEmail, "");
  // The missing address is refused by the preferences with this one error, and the remaining
  // values are still stored, as the user id above shows.
  EXPECT_EQ(log_.Texts(LogLevel::Error),
            (std::vector<std::string>{"Cannot save null value to PlayerPrefs: UserMail"}));
}

TEST_F(AccountTest, StartWithNobodySignedInLeavesTheIdentityEmpty) {
  CreateAccount();
  EXPECT_EQ(Account::_userId, "");
  EXPECT_EQ(Account::_userEmail, "");
  EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(AccountTest, StartTakesTheUserKeptSignedIn) {
  const std::string uid = SignUp(kEmail);
  CreateAccount();
  EXPECT_EQ(Account::_userId, uid);
  EXPECT_EQ(Account::_userEmail, "amal@example.org");
}

TEST_F(AccountTest, LoadPlayerDataKeepsARealTagItIsGiven) {
  SignUp(kEmail);
  auto& account = CreateAccount();
  account.LoadPlayerData("amal", "2000-02-29", "Rabat", "#Zz9Yy8");
  EXPECT_EQ(Account::_userTag, "#Zz9Yy8");
  EXPECT_EQ(Account::DisplayName(), "amal");
  // A second load with a placeholder treats the two copies differently: the static field keeps the
  // real tag, while the preference takes the given text.
  account.LoadPlayerData("amal", "2000-02-29", "Rabat", "#00000");
  EXPECT_EQ(Account::_userTag, "#Zz9Yy8") << "a placeholder never replaces the tag";
  EXPECT_EQ(Stored("UserTag"), "#00000");
}

using AccountIdentity = testing_support::GameFixture;

TEST_F(AccountIdentity, ChangeEventsFireOnlyOnAChange) {
  std::vector<std::string> names;
  int sprites = 0;
  Account::OnDisplayNameChanged.AddListener([&](std::string name) { names.push_back(name); });
  Account::OnSpriteChanged.AddListener([&](std::shared_ptr<engine::Sprite>) { ++sprites; });

  // Three calls give two events. The repeated "amal" is ignored, and "Amal" counts as a change
  // because the comparison is case-sensitive.
  Account::SetDisplayName("amal");
  Account::SetDisplayName("amal");
  Account::SetDisplayName("Amal");
  EXPECT_EQ(names, (std::vector<std::string>{"amal", "Amal"}));

  auto picture = engine::Sprite::FromTexture(engine::Texture2D::Create(2, 2));
  Account::SetUserSprite(picture);
  Account::SetUserSprite(picture);
  EXPECT_EQ(sprites, 1);
  Account::SetUserSprite(engine::Sprite::FromTexture(engine::Texture2D::Create(2, 2)));
  EXPECT_EQ(sprites, 2) << "another object, even if alike";

  // Logout forgets the identity and tells the views.
  Account::_userId = "uid";
  Account::_userEmail = "amal@example.org";
  Account::_userTag = "#AbC123";
  Account::Clear();
  // The joined text is empty only if all four parts are, so one comparison covers the whole
  // identity.
  EXPECT_EQ(Account::_userId + Account::_userEmail + Account::_userTag + Account::DisplayName(),
            "");
  EXPECT_FALSE(Account::UserSprite());
  EXPECT_EQ(names.back(), "");
  // Clear goes through the same events: the sprite count rises from 2 to 3 and the last name
  // reported is empty.
  EXPECT_EQ(sprites, 3);
}

TEST_F(AccountTest, ALaterCopyDestroysItsObject) {
  auto& first = CreateAccount();
  engine::GameObject::Create("Account 2").AddComponent<Account>();
  // The duplicate is removed while the frames run, so it can only be looked up as gone after
  // stepping. The instance must still be the first component.
  Step(2);
  EXPECT_EQ(Account::instance.get(), &first);
  EXPECT_EQ(engine::GameObject::Find("Account 2"), nullptr);
}

}  // namespace
