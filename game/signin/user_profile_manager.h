// UserProfileManager: the profile screen of the scene "Game": level and
// experience, points (on the profile and the wallet), distance, completed
// trails, collected items and unlocked achievements, all read from the
// progress document, and the logout button. Each scene has its own; the
// first copy becomes Instance and later copies destroy their object and do
// nothing more. Its labels are public so that the item update can write
// the new experience and points directly.
//
// LoadUserData rereads the document and rewrites every label; reloads are
// not serialised, the last to complete wins. Numbers are shown in the
// device's culture. A failed read or a missing label ends that reload with
// an error in the log, keeping what it wrote before. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "cloud/auth/auth.h"
#include "cloud/documents/value.h"
#include "engine/core/async.h"
#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class UserProfileManager : public engine::Component {
 public:
  // The sign-in data the sign-in scene signs in with automatically.
  static constexpr const char* kLoginMailKey = "loginMail";

  // The scene's profile screen, or none.
  static engine::Ref<UserProfileManager> Instance;

  // Editor-set.
  engine::Ref<engine::Text> Level_XP;
  engine::Ref<engine::Text> TotalPoints;
  engine::Ref<engine::Text> WalletPoints;
  engine::Ref<engine::Text> TrajetCompleted;
  engine::Ref<engine::Text> ItemsCollected;
  engine::Ref<engine::Text> DistanceTraveled;
  engine::Ref<engine::Text> Achievements;

  // Taken before the first frame.
  cloud::Auth* auth = nullptr;
  std::string userId;

  void Awake() override;
  void Start() override;

  // Starts a reload of the progress document; returns at once.
  void LoadUserData();
  // Back to the sign-in scene (build index 0) through "Loading", and the
  // player is signed out for good: "loginMail" is emptied (and saved), the
  // sign-in service's session ends and the run's identity is cleared, so
  // neither the next start nor the next player inherits this one.
  void LogoutAndBacktoScene();

  // 1 plus the number of thresholds 100, 200, 400, ... reached; 1 for
  // anything below 100, 26 from 1,677,721,600 up.
  static int GetLevelFromXP(int currentXP);
  // A stored value as a 32-bit integer: none 0; an integer its low 32 bits;
  // a double truncated toward zero and clamped (NaN 0); anything else 0.
  static int32_t ConvertToInt(const cloud::Value* value);
  // A stored value as a float: a number its nearest float; anything else 0.
  static float ConvertToFloat(const cloud::Value* value);

 private:
  engine::Async<void> StartUp();
  engine::Async<void> Reload();

  engine::NotCopied<bool> duplicate_;
};

}  // namespace game
