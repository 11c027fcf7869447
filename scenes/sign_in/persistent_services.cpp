/*
 * Creates the long-lived services, each on a root object of its own.
 */
#include "scenes/sign_in/persistent_services.h"

#include "engine/core/game_object.h"
#include "game/data/account.h"
#include "game/data/database.h"
#include "game/data/firebase_manager.h"
#include "game/data/player_prefs_manager.h"
#include "game/map/gps_manager.h"

namespace scenes {

// Separate objects matter on a reload: a duplicate that destroys itself takes no other service
// with it. Roots also keep them independent of the scene's canvases.
void BuildPersistentServices() {
  engine::GameObject::Create("PlayerPrefsManager").AddComponent<game::PlayerPrefsManager>();
  engine::GameObject::Create("FirebaseManager").AddComponent<game::FirebaseManager>();
  engine::GameObject::Create("Account").AddComponent<game::Account>();
  engine::GameObject::Create("Database").AddComponent<game::Database>();
  engine::GameObject::Create("GPSManager").AddComponent<game::GPSManager>();
}

}  // namespace scenes
