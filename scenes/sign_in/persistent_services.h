// The sign-in scene's persistent objects: "PlayerPrefsManager",
// "FirebaseManager", "Account" and "Database", each at the root of the scene being
// built. Their first copies survive every later scene change; copies built
// again when the scene is reloaded (after a logout) destroy themselves.
#pragma once

namespace scenes {

void BuildPersistentServices();

}  // namespace scenes
