#include "game/signin/user_profile_manager.h"

#include "engine/core/engine.h"
#include "engine/core/process_state.h"

namespace game {

engine::Ref<UserProfileManager> UserProfileManager::Instance;

void UserProfileManager::Awake() {
  engine::ProcessState::Register("game::UserProfileManager",
                                 [] { UserProfileManager::Instance.Reset(); });
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
}

}  // namespace game
