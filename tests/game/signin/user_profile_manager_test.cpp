/*
 * Checks the profile screen in two layers: the plain rules for levels and number conversion, and
 * the screen itself reading a player's progress document from the test cloud. A screen test signs
 * up, adds the screen, waits for its first load, then changes the document and reloads. The end of
 * a load is recognised by counting the "User data loaded!" lines in the log, so a test that clears
 * the log also resets that count. Label texts are compared as one list in the order of kLabels.
 * The last test follows a logout through to a restart on the same folders.
 */
#include "game/signin/user_profile_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cloud/faults.h"
#include "device/culture.h"
#include "device/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/data/account.h"
#include "game/data/database.h"
#include "game/progression/achievement_manager.h"
#include "game/shell/custom_scene_manager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/player_fixture.h"

namespace {

using cloud::Array;
using cloud::Map;
using cloud::Value;
using engine::GameObject;
using game::UserProfileManager;

using LabelField = engine::Ref<engine::Text> UserProfileManager::*;
// Pairs the name of a label's object with the member that refers to it. AddScreen wires from this
// table and Texts reads in its order, so the expected lists depend on it: index 0 is Level_XP, 1
// TotalPoints, 2 WalletPoints, and the last is Achievements.
const std::pair<const char*, LabelField> kLabels[] = {
    {"Level_XP", &UserProfileManager::Level_XP},
    {"TotalPoints", &UserProfileManager::TotalPoints},
    {"WalletPoints", &UserProfileManager::WalletPoints},
    {"DistanceTraveled", &UserProfileManager::DistanceTraveled},
    {"TrajetCompleted", &UserProfileManager::TrajetCompleted},
    {"ItemsCollected", &UserProfileManager::ItemsCollected},
    {"Achievements", &UserProfileManager::Achievements},
};
// AddScreen puts this into the labels before the screen starts. Finding it later shows that the
// screen has not written that label.
const char* const kEditorText = "-";

using ProfileRules = testing_support::GameFixture;

// From level 2 on, each level starts at double the experience of the one before: level n starts at
// 100 * 2^(n-2). So 12345 lies between 6400 and 12800 and is level 8, and 100 * 2^24 = 1677721600
// starts level 26. The next threshold, 3355443200, does not fit a 32-bit int, so the largest int
// is still level 26 and the calculation must not overflow on the way there. Zero and negative
// values are level 1.
TEST_F(ProfileRules, LevelThresholds) {
  const std::pair<int, int> cases[] = {
      {std::numeric_limits<int>::min(), 1},
      {-5, 1},
      {0, 1},
      {99, 1},
      {100, 2},
      {199, 2},
      {200, 3},
      {399, 3},
      {400, 4},
      {799, 4},
      {12345, 8},
      {1677721599, 25},
      {1677721600, 26},
      {2147483647, 26},
  };
  for (const auto& [xp, level] : cases)
    EXPECT_EQ(UserProfileManager::GetLevelFromXP(xp), level) << xp;
}

TEST_F(ProfileRules, ConversionsByKind) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::optional<Value> value;  // nullopt: no value at all
    int32_t asInt;
    float asFloat;
  };
  // Integers and doubles leave the 32-bit range in different ways. A stored integer keeps its low
  // 32 bits: 4294967396 is 2^32 + 100 and reads as 100, while 2147483648 is 2^31 and reads as the
  // smallest int. A double is cut toward zero and clamped to the nearest limit. Text, booleans,
  // arrays and maps read as 0, even the text "5".
  const Case cases[] = {
      {"nothing", std::nullopt, 0, 0},
      {"null", Value(), 0, 0},
      {"integer", Value(7), 7, 7},
      {"negative integer", Value(-12), -12, -12},
      {"64-bit integer: low 32 bits", Value(int64_t{4294967396}), 100, 4294967396.0f},
      {"64-bit integer into the sign bit", Value(int64_t{2147483648}),
       std::numeric_limits<int32_t>::min(), 2147483648.0f},
      {"double truncated", Value(3.9), 3, 3.9f},
      {"negative double truncated toward zero", Value(-3.9), -3, -3.9f},
      {"huge double clamped", Value(1e12), std::numeric_limits<int32_t>::max(), 1e12f},
      {"huge negative double clamped", Value(-1e12), std::numeric_limits<int32_t>::min(), -1e12f},
      {"text", Value("5"), 0, 0},
      {"boolean", Value(true), 0, 0},
      {"array", Value(Array{Value(1)}), 0, 0},
      {"map", Value(Map{{"a", 1}}), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A null pointer stands for a field that is absent, which is a different input from a field
    // that holds null; both have to give 0.
    const Value* value = c.value ? &*c.value : nullptr;
    EXPECT_EQ(UserProfileManager::ConvertToInt(value), c.asInt);
    EXPECT_FLOAT_EQ(UserProfileManager::ConvertToFloat(value), c.asFloat);
  }
  // NaN stands outside the table because it equals nothing, itself included, so EXPECT_FLOAT_EQ
  // could not accept it. The int conversion turns it into 0, while the float conversion passes it
  // on.
  const Value notANumber(nan);
  EXPECT_EQ(UserProfileManager::ConvertToInt(&notANumber), 0);
  EXPECT_TRUE(std::isnan(UserProfileManager::ConvertToFloat(&notANumber)));
}

class ProfileScreenTest : public testing_support::PlayerFixture {
 protected:
  void TearDown() override {
    // Armed faults are shared by the whole process. Clearing them keeps one that a failed test
    // left unused from hitting a read of the next test.
    cloud::Faults::Clear();
    PlayerFixture::TearDown();
  }

  // The screen as the scene wires it, with a Database beside it; it starts
  // at the next frame.
  UserProfileManager& AddScreen() {
    GameObject::Create("Database").AddComponent<game::Database>();
    GameObject& page = GameObject::CreateWith<engine::RectTransform>("PROFILE PAGE");
    auto& profile = page.AddComponent<UserProfileManager>();
    for (const auto& [name, field] : kLabels) {
      GameObject& label = GameObject::CreateWith<engine::RectTransform>(name);
      label.transform().SetParent(&page.transform(), false);
      auto& text = label.AddComponent<engine::Text>();
      text.text = kEditorText;
      // Assigns through the member pointer from kLabels. This happens before the next frame, in
      // which the screen starts and begins its first load.
      profile.*field = text;
    }
    return profile;
  }

  // A reference that is not set gives "(none)", so the list keeps its length and its indices when
  // a test takes a label away.
  std::vector<std::string> Texts(const UserProfileManager& profile) {
    std::vector<std::string> out;
    for (const auto& [name, field] : kLabels)
      out.push_back((profile.*field) ? (profile.*field)->text : std::string("(none)"));
    return out;
  }

  int Reloads() {
    int n = 0;
    for (const auto& text : log_.Texts())
      if (text == "User data loaded!") ++n;
    return n;
  }

  // Reloads and waits for it; false when it never logged its load.
  bool Reload(UserProfileManager& profile) {
    // The count is taken before the load starts and compared relatively, so this works however
    // many loads came before. A load that ends in a read error logs no such line and makes the
    // wait run out.
    const int before = Reloads();
    profile.LoadUserData();
    return WaitFor([&] { return Reloads() > before; }, "the reload");
  }

  std::string uid_;
};

// A new player's first start: the progress document is created through the
// Database and the screen shows its defaults.
TEST_F(ProfileScreenTest, AFirstStartShowsTheNewDocument) {
  uid_ = SignUp();
  UserProfileManager& profile = AddScreen();
  ASSERT_TRUE(WaitFor([&] { return Reloads() == 1; }, "the first load"));
  EXPECT_EQ(profile.userId, uid_);
  EXPECT_EQ(Texts(profile), (std::vector<std::string>{"Level 1 - 0 XP", "0 Points", "0 Points",
                                                      "0.00 KM", "0", "0", kEditorText}));
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty());
}

// What each stored document shows, in the device's culture. Numbers of the
// wrong kind read as 0, fields that are not arrays as empty, and "level" is
// never read. Without an achievements manager that label keeps its text.
TEST_F(ProfileScreenTest, LabelsFromTheDocument) {
  uid_ = SignUp();
  UserProfileManager& profile = AddScreen();
  ASSERT_TRUE(WaitFor([&] { return Reloads() == 1; }, "the first load"));
  struct Case {
    const char* what;
    const char* culture;
    Map document;
    std::vector<std::string> labels;
  };
  // ItemsCollected adds up the lengths of the item arrays without looking at the entries: three in
  // "Devuvuvs" and two in "Letters" make 5, although one is text. WalletPoints shows the same
  // totalPoints field as TotalPoints.
  const Map busy{{"currentXP", 12345},
                 {"totalPoints", 1234567},
                 {"distanceTraveled", 3},
                 {"trajetCompleted", Array{Value("a"), Value("b")}},
                 {"Devuvuvs", Array{Value(1), Value(2), Value(3)}},
                 {"Letters", Array{Value(4), Value("not a number")}}};
  // The 64-bit case shows the int conversion at work on screen: 4294967396 becomes 100 experience
  // and so level 2, whatever "level" says. In the last case "Fragments" is a map, not an array,
  // and adds nothing to the items.
  const Case cases[] = {
      {"no fields",
       "en-US",
       Map{},
       {"Level 1 - 0 XP", "0 Points", "0 Points", "0.00 KM", "0", "0", kEditorText}},
      {"a busy player",
       "en-US",
       busy,
       {"Level 8 - 12,345 XP", "1,234,567 Points", "1,234,567 Points", "3.00 KM", "2", "5",
        kEditorText}},
      {"a busy player in German",
       "de-DE",
       busy,
       {"Level 8 - 12.345 XP", "1.234.567 Points", "1.234.567 Points", "3,00 KM", "2", "5",
        kEditorText}},
      {"64-bit experience, stored level ignored",
       "en-US",
       Map{{"currentXP", int64_t{4294967396}}, {"level", 99}, {"distanceTraveled", 2.456}},
       {"Level 2 - 100 XP", "0 Points", "0 Points", "2.46 KM", "0", "0", kEditorText}},
      {"top level, wrong kinds",
       "en-US",
       Map{{"currentXP", 2147483647},
           {"totalPoints", "lots"},
           {"distanceTraveled", "far"},
           {"trajetCompleted", "one"},
           {"Fragments", Map{{"0", 1}}}},
       {"Level 26 - 2,147,483,647 XP", "0 Points", "0 Points", "0.00 KM", "0", "0", kEditorText}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The culture is set before the reload because the numbers are turned into text while the
    // labels are written; labels already on screen keep their old format.
    device::Culture::SetCurrent(c.culture);
    // The cases rely on Seed replacing the whole document: the 64-bit case expects 0 points right
    // after cases that stored 1234567.
    Seed(ProgressPath(uid_), c.document);
    ASSERT_TRUE(Reload(profile));
    EXPECT_EQ(Texts(profile), c.labels);
  }
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty());
}

// The achievements label counts the unlocked achievements out of all of
// them: 0/N before the manager has loaded, then what it loaded.
TEST_F(ProfileScreenTest, TheAchievementsCount) {
  uid_ = SignUp();
  UserProfileManager& profile = AddScreen();
  ASSERT_TRUE(WaitFor([&] { return Reloads() == 1; }, "the first load"));
  Seed(ProgressPath(uid_), Map{{"achievements", Map{{"a", Map{{"unlocked", true}}}}}});

  // The id is what links a definition to its entry in the document's "achievements" map. Only "a"
  // has one, so one of the three will count as unlocked.
  auto definition = [](const char* id) {
    auto d = std::make_shared<game::AchievementsSO>();
    d->id = id;
    d->triggerEventName = "HuntStarted";
    return std::shared_ptr<const game::AchievementsSO>(d);
  };
  // Its read never answers, so it stays before its load.
  cloud::Faults::NoSnapshotNext("documents.get", ProgressPath(uid_));
  const std::vector<std::shared_ptr<const game::AchievementsSO>> definitions = {
      definition("a"), definition("b"), definition("c")};
  auto& manager = GameObject::Create("Achievements").AddComponent<game::AchievementManager>();
  manager.achievementDefinitions = definitions;
  // The profile reads the same document as the manager, and the fault hits whichever read comes
  // first. Waiting until no fault is armed makes sure that the manager's read took it, not the
  // reload below.
  ASSERT_TRUE(WaitFor([&] { return cloud::Faults::Armed() == 0; }, "the manager's read"));
  ASSERT_TRUE(Reload(profile));
  // The total comes from the assigned definitions, so it is 3 even though the manager has no
  // states yet.
  EXPECT_EQ(profile.Achievements->text, "0/3");

  // A manager that loaded (the first one gone) shows its count.
  engine::Destroy(manager.gameObject());
  Step();
  auto& loaded = GameObject::Create("Achievements").AddComponent<game::AchievementManager>();
  loaded.achievementDefinitions = definitions;
  // A state is made for each definition, not just for those in the document, so 3 marks the end of
  // the load.
  ASSERT_TRUE(WaitFor([&] { return loaded.userAchievementStates.size() == 3; }, "the load"));
  ASSERT_TRUE(Reload(profile));
  EXPECT_EQ(profile.Achievements->text, "1/3");
}

// Failures end the reload with an error in the log; what was written
// before stays.
TEST_F(ProfileScreenTest, FailuresKeepTheLabels) {
  // Nobody has signed up yet, so this screen starts without a user: it logs the error and leaves
  // its labels alone.
  UserProfileManager& signedOut = AddScreen();
  Step(3);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "User not logged in."));
  EXPECT_EQ(Texts(signedOut)[0], kEditorText);
  engine::Destroy(signedOut.gameObject());
  Step();

  uid_ = SignUp();
  UserProfileManager& profile = AddScreen();
  ASSERT_TRUE(WaitFor([&] { return Reloads() == 1; }, "the first load"));
  const std::vector<std::string> shown = Texts(profile);
  // The stored document now differs from what is on screen, so a failed reload that still wrote
  // something would change the labels and be caught.
  Seed(ProgressPath(uid_), Map{{"currentXP", 500}, {"totalPoints", 9}});

  log_.Clear();
  cloud::Faults::FailNext("documents.get", ProgressPath(uid_),
                          engine::Error("unavailable", "offline"));
  profile.LoadUserData();
  ASSERT_TRUE(WaitFor([&] { return !log_.Texts(engine::LogLevel::Error).empty(); }));
  // Comparing the whole list also proves that the failure was logged once and with no other error
  // beside it.
  EXPECT_EQ(log_.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"❌ Failed to reload the profile: unavailable: offline"});
  EXPECT_EQ(Texts(profile), shown);

  log_.Clear();
  // A missing document is a different failure from a read error. At the first start it is created
  // with defaults; on a reload it is reported and the labels stay as they were.
  auto gone = cloud::Documents::DefaultInstance().Document(ProgressPath(uid_)).DeleteAsync();
  ASSERT_TRUE(WaitFor([&] { return gone.IsCompleted(); }));
  profile.LoadUserData();
  ASSERT_TRUE(WaitFor([&] { return !log_.Texts(engine::LogLevel::Error).empty(); }));
  EXPECT_EQ(log_.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"MainData not found in Firebase"});
  EXPECT_EQ(Texts(profile), shown);

  log_.Clear();
  Seed(ProgressPath(uid_), Map{{"currentXP", 500}, {"totalPoints", 9}});
  // With one label missing the load still counts as done, so Reload returns true, but writing
  // stops at that label. Level_XP comes before it and shows the new 500, which is level 4 because
  // 400 <= 500 < 800. The labels from index 2 on keep their old text, WalletPoints included,
  // although the document now says 9 points.
  profile.TotalPoints = nullptr;
  ASSERT_TRUE(Reload(profile));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "❌ Failed to show the profile: the TotalPoints label is not set."));
  const std::vector<std::string> after = Texts(profile);
  EXPECT_EQ(after[0], "Level 4 - 500 XP");
  EXPECT_EQ(std::vector<std::string>(after.begin() + 2, after.end()),
            std::vector<std::string>(shown.begin() + 2, shown.end()));
}

// Two reloads started back to back both complete; the later one, which read
// the newer document, wins.
TEST_F(ProfileScreenTest, BackToBackReloadsBothWrite) {
  uid_ = SignUp();
  UserProfileManager& profile = AddScreen();
  ASSERT_TRUE(WaitFor([&] { return Reloads() == 1; }, "the first load"));
  Seed(ProgressPath(uid_), Map{{"currentXP", 100}});

  // LoadUserData is called directly because Reload would wait for the first load to end. The write
  // between the two calls is not awaited either, so the two loads overlap. The count of 3 is the
  // first load plus these two.
  profile.LoadUserData();
  cloud::Documents::DefaultInstance()
      .Document(ProgressPath(uid_))
      .SetAsync(Map{{"currentXP", 400}});
  profile.LoadUserData();
  ASSERT_TRUE(WaitFor([&] { return Reloads() == 3; }, "both reloads"));
  EXPECT_EQ(profile.Level_XP->text, "Level 4 - 400 XP");
}

// Logout opens the sign-in scene through "Loading", empties "loginMail" on
// disk, ends the sign-in service's session and forgets the identity, so the
// next start of the game signs nobody in.
TEST_F(ProfileScreenTest, LogoutSignsOutForGood) {
  // The "Loading" scene is empty here and has no loading manager to carry the change on. The game
  // therefore stops in "Loading", where the test can check it, with "SignIn" still waiting as the
  // target.
  engine().Scenes().SetBuildList({{"SignIn", [] {}}, {"Game", [] {}}, {"Loading", [] {}}});
  device::Preferences::Current().SetString("loginMail", "amal@example.com");
  uid_ = SignUp();
  // This scene has no Account component to fill in the id, so it is set by hand to give the logout
  // something to forget.
  game::Account::_userId = uid_;
  UserProfileManager& profile = AddScreen();
  ASSERT_TRUE(WaitFor([&] { return Reloads() == 1; }, "the first load"));

  profile.LogoutAndBacktoScene();
  // Checked before another frame runs: the session and the identity must be gone by the time the
  // call returns.
  EXPECT_EQ(cloud::Auth::DefaultInstance()->CurrentUserId(), "");
  EXPECT_EQ(game::Account::_userId, "");
  EXPECT_EQ(game::CustomSceneManager::GetTargetScene(), "SignIn");
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Loading");

  // A second Preferences object reads the file itself, so this checks what reached the disk and
  // not the values in memory. The key stays with an empty value; the default "unset" would show up
  // if it had been removed.
  device::Preferences stored(device_dir_.path() / device::Preferences::kFileName);
  EXPECT_TRUE(stored.HasKey("loginMail"));
  EXPECT_EQ(stored.GetString("loginMail", "unset"), "");

  // The next start, on the same folders.
  Step(10);
  // Starting again on the same folders shows that no stored session brings the player back.
  Restart();
  EXPECT_EQ(cloud::Auth::DefaultInstance()->CurrentUserId(), "");
}

}  // namespace
