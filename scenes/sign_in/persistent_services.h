// The sign-in scene's persistent objects: "PlayerPrefsManager",
// "FirebaseManager", "Account", "Database" and "GPSManager", each at the
// root of the scene being built. Their first copies survive every later
// scene change; copies built again when the scene is reloaded (after a
// logout) destroy themselves, except GPSManager's, which stay beside the
// first (GPSManager::Instance remains the first).
#pragma once

namespace scenes {

void BuildPersistentServices();

}  // namespace scenes
