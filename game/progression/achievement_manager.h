// The scene's achievements: waits for a signed-in player, loads their
// progress from the progress document's "achievements" map, shows one tile
// per achievement, and subscribes every achievement to its named event
// (EventManager); each event it accepts adds its amount (a float as it
// is, a 32-bit integer converted, anything else 1), unlocks the achievement
// at its target and saves that achievement's entry with a merge-write.
// Events raised before the load finished reach no achievement.
//
// Per scene, first copy wins: a later copy destroys its own object and does
// nothing else (no load, no subscription, so no event counts twice). When
// the manager is destroyed it removes every listener it subscribed and its
// wait for a player ends. Main thread only.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/documents/documents.h"
#include "engine/core/async.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/core/task.h"
#include "engine/core/transform.h"
#include "game/progression/achievements_so.h"
#include "game/progression/event_manager.h"
#include "game/progression/user_achievement_state.h"

namespace game {

class AchievementManager : public engine::Component {
 public:
  // How often the start-up looks for a signed-in player, in seconds.
  static constexpr double kUserPollSeconds = 0.2;

  // The scene's manager, or empty.
  static engine::Ref<AchievementManager> Instance;

  std::vector<std::shared_ptr<const AchievementsSO>> achievementDefinitions;
  std::map<std::string, UserAchievementState> userAchievementStates;
  cloud::Documents db;
  std::string userId;
  engine::Ref<engine::Transform> contentParent;
  engine::Ref<engine::GameObject> achievementItemPrefab;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Unlocked states; 0 until the load has finished.
  int GetUnlockedCount() const;
  bool TryGetState(const std::string& id, UserAchievementState& state) const;

  // The listener body for `data`: adds the amount `param` carries to a
  // locked achievement, unlocks it at its target and saves it.
  void OnEventTriggered(const AchievementsSO& data, const std::any& param);
  // One merge-write of the entry of `id` under "achievements"; returns at
  // once, a failure is logged.
  void SaveAchievementToFirebase(const std::string& id, const UserAchievementState& state);

  // The steps of start-up, in order.
  engine::Async<void> WaitForUserLogin();
  // True when the states were loaded and the tiles built; a failure is
  // logged and leaves the states empty.
  engine::Async<bool> LoadAchievementsFromFirebase();
  void PopulateAchievements();
  void InitializeEventListeners();

  // The amount an event argument adds.
  static float AmountOf(const std::any& param);

 private:
  struct Subscription {
    std::string eventName;
    EventManager::ListenerToken token;
  };

  engine::Async<void> StartUp();
  std::string ProgressPath() const;
  void UnsubscribeAll();

  // This copy's own run: a copy of the manager starts none of it.
  struct Running {
    bool duplicate = false;
    std::vector<Subscription> subscriptions;
    std::optional<engine::TaskCompletionSource<void>> pendingPoll;
  };
  engine::NotCopied<Running> running_;
};

}  // namespace game
