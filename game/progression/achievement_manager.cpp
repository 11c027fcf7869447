/*
 * Runs achievement progress from sign-in to saved unlocks. Start launches a coroutine that waits
 * for a user id, reads the stored states, builds the tiles and only then subscribes to events.
 * From there each event goes through OnEventTriggered, which changes the entry in
 * userAchievementStates and writes it back. That map is the shared state: the load fills it, and
 * the tiles, the counts and the event handling read it. OnDestroy undoes the subscriptions and
 * cancels a pending wait.
 */
#include "game/progression/achievement_manager.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "cloud/auth/auth.h"
#include "cloud/documents/value.h"
#include "device/invariant.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "game/progression/achievement_item_ui.h"
#include "game/shell/scene_singleton.h"

namespace game {

engine::Ref<AchievementManager> AchievementManager::Instance;

namespace {

// A wait on unscaled game time that does not depend on any object being
// active: the wait for a player goes on while its object is hidden.
void Delay(double seconds, const engine::TaskCompletionSource<void>& source) {
  // The source is captured by value because the caller may reset its pendingPoll before the timer
  // fires.
  engine::Timers::After(seconds, [source] { source.SetResult(); });
}

// With no auth instance the id is empty, which WaitForUserLogin takes as "not signed in yet" and
// polls again.
std::string CurrentUserId() {
  cloud::Auth* auth = cloud::Auth::DefaultInstance();
  return auth ? auth->CurrentUserId() : std::string();
}

engine::Error BadEntry(const std::string& field, const std::string& what) {
  return engine::Error(engine::ErrorKind::kInvalidArgument,
                       "\"achievements." + field + "\" " + what);
}

// The stored "currentValue" read as text and parsed with "." as the decimal
// point, whatever the device's culture.
std::optional<float> ReadCurrentValue(const cloud::Value& value) {
  // Integers, doubles and numeric text are accepted; anything else gives nullopt, which makes the
  // caller fail the whole load.
  if (value.IsInteger()) return static_cast<float>(value.AsInteger());
  if (value.IsDouble()) return static_cast<float>(value.AsDouble());
  if (value.IsText()) {
    if (auto parsed = device::Invariant::TryParseDouble(value.AsText()))
      return static_cast<float>(*parsed);
  }
  return std::nullopt;
}

void LogLoadFailure(const engine::Error& error) {
  engine::Debug::LogError("❌ Failed to load achievements: " + error.FullText());
}

}  // namespace

void AchievementManager::Awake() {
  if (!SceneSingleton::Claim(Instance, *this, "game::AchievementManager")) {
    // Start checks this flag, so a copy that lost the claim never begins the start-up even if its
    // Start still runs.
    running_->duplicate = true;
    return;
  }
  db = cloud::Documents::DefaultInstance();
  userId = CurrentUserId();
}

void AchievementManager::Start() {
  if (running_->duplicate) return;
  StartUp();
}

void AchievementManager::OnDestroy() {
  // Uses only what this copy recorded in running_, so destroying a duplicate leaves the winning
  // manager's listeners subscribed.
  UnsubscribeAll();
  if (running_->pendingPoll) {
    running_->pendingPoll->SetCanceled();
    running_->pendingPoll.reset();
  }
}

engine::Async<void> AchievementManager::StartUp() {
  // The order matters: the load needs userId for its path, and the listeners need the loaded
  // states. After a failed load nothing is subscribed; otherwise events would count from zero and
  // their saves would overwrite the stored progress.
  co_await WaitForUserLogin();
  const bool loaded = co_await LoadAchievementsFromFirebase();
  if (loaded) InitializeEventListeners();
}

engine::Async<void> AchievementManager::WaitForUserLogin() {
  std::string id = CurrentUserId();
  while (id.empty()) {
    // Each pass gets a fresh source, since a completed one cannot be waited on again. It sits in
    // running_ so that OnDestroy can cancel the wait.
    running_->pendingPoll.emplace();
    Delay(kUserPollSeconds, *running_->pendingPoll);
    engine::Task<void> poll = running_->pendingPoll->GetTask();
    co_await poll;
    running_->pendingPoll.reset();
    id = CurrentUserId();
  }
  userId = id;
  engine::Debug::Log("✅ Firebase user ready: " + userId);
}

// Valid only once userId is set: an empty id would give "users//userData/mainData".
std::string AchievementManager::ProgressPath() const {
  return "users/" + userId + "/userData/mainData";
}

engine::Async<bool> AchievementManager::LoadAchievementsFromFirebase() {
  const cloud::DocumentReference document = db.Document(ProgressPath());
  engine::Task<cloud::DocumentSnapshot> pending = document.GetSnapshotAsync();
  // The await yields the finished task rather than its result, so a fault or cancellation is
  // examined here before Result() is touched.
  const engine::Task<cloud::DocumentSnapshot> read = co_await pending;
  if (!read.IsCompletedSuccessfully()) {
    LogLoadFailure(read.IsFaulted()
                       ? read.Exception()
                       : engine::Error(engine::ErrorKind::kCancelled, "the read was cancelled"));
    co_return false;
  }
  const cloud::DocumentSnapshot& snapshot = read.Result();
  userAchievementStates.clear();

  // A missing document, or an "achievements" field that is absent or not a map, counts as no
  // progress and the load goes on. A malformed entry inside the map fails the load instead.
  const cloud::Value* stored = snapshot.Exists() ? snapshot.Find("achievements") : nullptr;
  if (stored && stored->IsMap()) {
    const cloud::Map& entries = stored->AsMap();
    for (const auto& definition : achievementDefinitions) {
      if (!definition) continue;
      const std::string& id = definition->id;
      const cloud::Value* entry = entries.Find(id);
      if (!entry) continue;
      if (!entry->IsMap()) {
        // Entries read before the bad one are dropped too, so a failed load never leaves a partly
        // filled map.
        userAchievementStates.clear();
        LogLoadFailure(BadEntry(id, "is not a map"));
        co_return false;
      }
      UserAchievementState state;
      // An absent "unlocked" or "currentValue" keeps the default of UserAchievementState; only a
      // present value of the wrong kind is an error.
      if (const cloud::Value* unlocked = entry->AsMap().Find("unlocked")) {
        if (!unlocked->IsBool()) {
          userAchievementStates.clear();
          LogLoadFailure(BadEntry(id + ".unlocked", "is not a boolean"));
          co_return false;
        }
        state.unlocked = unlocked->AsBool();
      }
      if (const cloud::Value* current = entry->AsMap().Find("currentValue")) {
        auto value = ReadCurrentValue(*current);
        if (!value) {
          userAchievementStates.clear();
          LogLoadFailure(BadEntry(id + ".currentValue", "does not read as a number"));
          co_return false;
        }
        state.currentValue = *value;
      }
      userAchievementStates[id] = state;
    }
  }
  // Gives each remaining definition a default state, because OnEventTriggered ignores ids that
  // have no entry. The contains check protects the states just loaded.
  for (const auto& definition : achievementDefinitions) {
    if (definition && !userAchievementStates.contains(definition->id))
      userAchievementStates[definition->id] = UserAchievementState{};
  }
  PopulateAchievements();
  co_return true;
}

void AchievementManager::PopulateAchievements() {
  engine::Debug::Log(
      "🧩 Populating achievements: " + std::to_string(achievementDefinitions.size()) + " total.");
  engine::Transform* parent = contentParent.get();
  const engine::GameObject* prefab = achievementItemPrefab.get();
  if (!parent || !prefab) {
    engine::Debug::LogError(std::string("❌ Achievements: ") +
                            (parent ? "the tile template" : "the list container") +
                            " is not set; no tiles were built.");
    return;
  }
  // Walks a copy of the child list, so changes to the list while objects are destroyed cannot
  // disturb the loop.
  for (engine::Transform* child : std::vector<engine::Transform*>(parent->children()))
    engine::Destroy(child->gameObject());

  // Definitions and states both come from the same manager, the scene's one when it is set, so
  // tiles never mix two managers' data.
  AchievementManager* manager = Instance ? Instance.get() : this;
  for (const auto& definition : manager->achievementDefinitions) {
    UserAchievementState state;
    if (!definition || !manager->TryGetState(definition->id, state)) continue;
    engine::GameObject& tile = engine::Instantiate(*prefab, parent);
    if (auto* item = tile.GetComponent<AchievementItemUI>()) {
      item->Setup(*definition, state.unlocked);
    } else {
      engine::Debug::LogWarning("⚠️ The achievement tile template has no AchievementItemUI.");
    }
  }
  // Children removed above stay listed until the end of the frame.
  int tiles = 0;
  for (engine::Transform* child : parent->children())
    if (!child->gameObject().IsPendingDestroy()) ++tiles;
  engine::Debug::Log("✅ Created " + std::to_string(tiles) + " achievement UI items.");
}

void AchievementManager::InitializeEventListeners() {
  // The listener holds a Ref, not a bare this: TriggerEvent works from a snapshot, so a listener
  // can still be called after its manager unsubscribed during the same raise. The captured
  // definition shares ownership and stays valid as well.
  engine::Ref<AchievementManager> self(this);
  for (const auto& definition : achievementDefinitions) {
    if (!definition) continue;
    auto token = EventManager::Subscribe(definition->triggerEventName,
                                         [self, definition](const std::any& param) {
                                           if (AchievementManager* manager = self.get())
                                             manager->OnEventTriggered(*definition, param);
                                         });
    // The name is kept with the token because Unsubscribe needs both to find the entry.
    running_->subscriptions.push_back({definition->triggerEventName, token});
  }
}

void AchievementManager::UnsubscribeAll() {
  for (const auto& subscription : running_->subscriptions)
    EventManager::Unsubscribe(subscription.eventName, subscription.token);
  running_->subscriptions.clear();
}

float AchievementManager::AmountOf(const std::any& param) {
  // any_cast matches the exact type, so a double holding 5.0 matches neither test and adds 1, not
  // 5.
  if (const float* f = std::any_cast<float>(&param)) return *f;
  if (const int32_t* i = std::any_cast<int32_t>(&param)) return static_cast<float>(*i);
  return 1.0f;
}

void AchievementManager::OnEventTriggered(const AchievementsSO& data, const std::any& param) {
  auto it = userAchievementStates.find(data.id);
  if (it == userAchievementStates.end()) return;
  UserAchievementState& state = it->second;
  // Once unlocked, further events neither add to the value nor cause a write.
  if (state.unlocked) return;
  state.currentValue += AmountOf(param);
  // With a target of 3 and events of amount 1, the first two save values 1 and 2 still locked; the
  // third reaches 3, unlocks and saves. An overshoot is kept, not cut to the target.
  if (state.currentValue >= data.targetValue) {
    state.unlocked = true;
    engine::Debug::Log("🏆 Achievement unlocked: " + data.title);
  }
  // Saves after each accepted event, not just on unlock, so partial progress is stored. The entry
  // holds the running total, so a later successful write makes up for an earlier failed one.
  SaveAchievementToFirebase(data.id, state);
}

void AchievementManager::SaveAchievementToFirebase(const std::string& id,
                                                   const UserAchievementState& state) {
  cloud::Map entry{{"unlocked", state.unlocked},
                   {"currentValue", static_cast<double>(state.currentValue)}};
  cloud::Map achievements;
  achievements.Set(id, cloud::Value(std::move(entry)));
  cloud::Map fields;
  fields.Set("achievements", cloud::Value(std::move(achievements)));
  // The nested map carries just this id, and merging leaves the other achievements and fields of
  // the document in place. The continuation captures a copy of the id and not the manager, so it
  // can run after the manager is gone.
  db.Document(ProgressPath())
      .SetAsync(std::move(fields), cloud::SetOptions::MergeAll())
      .ContinueWithOnMainThread([id](const engine::Task<void>& write) {
        if (write.IsCompletedSuccessfully()) return;
        const engine::Error error = write.IsFaulted() ? write.Exception()
                                                      : engine::Error(engine::ErrorKind::kCancelled,
                                                                      "the write was cancelled");
        engine::Debug::LogError("❌ Failed to save achievement " + id + ": " + error.FullText());
      });
}

int AchievementManager::GetUnlockedCount() const {
  int count = 0;
  // States are keyed by id, so two definitions sharing an id count once.
  for (const auto& [id, state] : userAchievementStates)
    if (state.unlocked) ++count;
  return count;
}

bool AchievementManager::TryGetState(const std::string& id, UserAchievementState& state) const {
  auto it = userAchievementStates.find(id);
  // On an unknown id the caller's state is left as it was.
  if (it == userAchievementStates.end()) return false;
  state = it->second;
  return true;
}

}  // namespace game
