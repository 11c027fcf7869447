/*
 * Fills the profile labels from the player's progress document and handles logout. Awake settles
 * which copy owns the screen, and Start relies on that result. StartUp then takes the user id,
 * waits for the dependency check and hands Database a callback that triggers the first load.
 * Reload builds the document path from that id, converts the loosely typed fields and writes the
 * labels one after another. The converters turn missing or oddly typed fields into 0, so an
 * incomplete document still shows.
 */
#include "game/signin/user_profile_manager.h"

#include <cmath>
#include <limits>

#include "cloud/config/dependency_check.h"
#include "cloud/documents/documents.h"
#include "device/culture.h"
#include "device/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/account.h"
#include "game/data/database.h"
#include "game/progression/achievement_manager.h"
#include "game/shell/custom_scene_manager.h"
#include "game/shell/scene_singleton.h"

namespace game {

engine::Ref<UserProfileManager> UserProfileManager::Instance;

namespace {

// A missing field or one that is not an array counts as 0, so the sum of the three item lists
// needs no checks of its own.
size_t CountOf(const cloud::Value* value) {
  return value && value->IsArray() ? value->AsArray().size() : 0;
}

}  // namespace

void UserProfileManager::Awake() {
  duplicate_ = !SceneSingleton::Claim(Instance, *this, "game::UserProfileManager");
}

void UserProfileManager::Start() {
  if (duplicate_) return;
  StartUp();
}

engine::Async<void> UserProfileManager::StartUp() {
  auth = cloud::Auth::DefaultInstance();
  userId = auth ? auth->CurrentUserId() : std::string();
  if (userId.empty()) {
    engine::Debug::LogError("User not logged in.");
    co_return;
  }
  engine::Task<cloud::DependencyStatus> check =
      cloud::DependencyCheck::CheckAndFixDependenciesAsync();
  co_await check;
  Database* database = Database::instance.get();
  if (!database) {
    engine::Debug::LogError("❌ The profile screen found no Database; nothing is loaded.");
    co_return;
  }
  engine::Ref<UserProfileManager> self(this);
  // The callback holds a Ref rather than this, since the screen may be destroyed before Database
  // is ready.
  database->Initialize(userId, [self] {
    if (UserProfileManager* profile = self.get()) profile->LoadUserData();
  });
}

void UserProfileManager::LoadUserData() {
  Reload();
}

engine::Async<void> UserProfileManager::Reload() {
  // Needs the userId set by StartUp: for "abc" the path is "users/abc/userData/mainData".
  const cloud::DocumentReference document =
      cloud::Documents::DefaultInstance().Document("users/" + userId + "/userData/mainData");
  engine::Task<cloud::DocumentSnapshot> pending = document.GetSnapshotAsync();
  const engine::Task<cloud::DocumentSnapshot> read = co_await pending;
  if (!read.IsCompletedSuccessfully()) {
    // A cancelled read carries no exception of its own, so one is made here for the log.
    const engine::Error error =
        read.IsFaulted() ? read.Exception()
                         : engine::Error(engine::ErrorKind::kCancelled, "the read was cancelled");
    engine::Debug::LogError("❌ Failed to reload the profile: " + error.FullText());
    co_return;
  }
  const cloud::DocumentSnapshot& snapshot = read.Result();
  if (!snapshot.Exists()) {
    engine::Debug::LogError("MainData not found in Firebase");
    co_return;
  }
  engine::Debug::Log("User data loaded!");
  const cloud::Map& data = snapshot.Fields();
  const int32_t currentXP = ConvertToInt(data.Find("currentXP"));
  const int32_t totalPoints = ConvertToInt(data.Find("totalPoints"));
  const float distanceTraveled = ConvertToFloat(data.Find("distanceTraveled"));
  const size_t trajets = CountOf(data.Find("trajetCompleted"));
  const size_t items = CountOf(data.Find("Devuvuvs")) + CountOf(data.Find("Letters")) +
                       CountOf(data.Find("Fragments"));
  const int level = GetLevelFromXP(currentXP);

  const std::string points = device::Culture::FormatN0(totalPoints) + " Points";
  // Holds pointers to the label members, so a missing label is found only when its turn comes in
  // the loop. The names below must keep the same order, as one index serves both arrays.
  const std::pair<engine::Ref<engine::Text>*, std::string> labels[] = {
      {&Level_XP,
       "Level " + std::to_string(level) + " - " + device::Culture::FormatN0(currentXP) + " XP"},
      {&TotalPoints, points},
      {&WalletPoints, points},
      {&DistanceTraveled, device::Culture::FormatF2(distanceTraveled) + " KM"},
      {&TrajetCompleted, std::to_string(trajets)},
      {&ItemsCollected, std::to_string(items)},
  };
  const char* const names[] = {"Level_XP",         "TotalPoints",     "WalletPoints",
                               "DistanceTraveled", "TrajetCompleted", "ItemsCollected"};
  // Stops at the first missing label: without WalletPoints, Level_XP and TotalPoints are already
  // rewritten while the later ones keep their old text.
  for (size_t i = 0; i < std::size(labels); ++i) {
    engine::Text* label = labels[i].first->get();
    if (!label) {
      engine::Debug::LogError(std::string("❌ Failed to show the profile: the ") + names[i] +
                              " label is not set.");
      co_return;
    }
    label->text = labels[i].second;
  }

  AchievementManager* achievements = AchievementManager::Instance.get();
  // Having no achievement manager is not an error; the labels written above stand. Only a missing
  // label is logged.
  if (!achievements) co_return;
  if (!Achievements) {
    engine::Debug::LogError("❌ Failed to show the profile: the Achievements label is not set.");
    co_return;
  }
  Achievements->text = std::to_string(achievements->GetUnlockedCount()) + "/" +
                       std::to_string(achievements->achievementDefinitions.size());
}

void UserProfileManager::LogoutAndBacktoScene() {
  CustomSceneManager::ChangeSceneByIndex(0);
  device::Preferences& preferences = device::Preferences::Current();
  preferences.SetString(kLoginMailKey, "");
  preferences.Save();
  // auth is still null if StartUp has not run, so the default service is asked for instead. The
  // continuation captures nothing, so it can run after this screen is gone, and Account is cleared
  // without waiting for it.
  if (cloud::Auth* service = auth ? auth : cloud::Auth::DefaultInstance()) {
    service->SignOut().ContinueWithOnMainThread([](const engine::Task<void>& signOut) {
      if (signOut.IsFaulted())
        engine::Debug::LogError("❌ Sign-out failed: " + signOut.Exception().FullText());
    });
  }
  Account::Clear();
}

int UserProfileManager::GetLevelFromXP(int currentXP) {
  int level = 1;
  // For 350 the thresholds 100 and 200 are reached and 400 is not, giving level 3. The threshold
  // is 64-bit because doubling 1,677,721,600 gives 3,355,443,200, which would overflow a 32-bit
  // int and break the loop's end.
  for (int64_t threshold = 100; threshold <= currentXP; threshold *= 2) ++level;
  return level;
}

int32_t UserProfileManager::ConvertToInt(const cloud::Value* value) {
  if (!value) return 0;
  // Casting through unsigned types keeps the low 32 bits: 4,294,967,301 becomes 5.
  if (value->IsInteger())
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value->AsInteger())));
  if (value->IsDouble()) {
    const double d = value->AsDouble();
    // NaN must go first: it fails both range tests below and would reach the cast, which is
    // undefined for it. The range tests guard that cast in the same way for values too large or
    // too small. A value of -2.7 passes them and becomes -2.
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<int32_t>::max()))
      return std::numeric_limits<int32_t>::max();
    if (d <= static_cast<double>(std::numeric_limits<int32_t>::min()))
      return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(d));
  }
  return 0;
}

float UserProfileManager::ConvertToFloat(const cloud::Value* value) {
  if (!value) return 0;
  if (value->IsDouble()) return static_cast<float>(value->AsDouble());
  if (value->IsInteger()) return static_cast<float>(value->AsInteger());
  return 0;
}

}  // namespace game
