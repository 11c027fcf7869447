// Where the phone's AR support stands, process-wide: from nothing known,
// through the availability check and the install of AR support, to a
// running session that tracks the world.
#pragma once

namespace device {

enum class ArSessionState {
  None,                  // nothing asked yet
  Unsupported,           // this phone cannot do AR
  CheckingAvailability,  // the availability check is under way
  NeedsInstall,          // AR support must be installed first
  Installing,            // the install is under way
  Ready,                 // AR can run; no session is running
  SessionInitializing,   // a session started and is finding the world
  SessionTracking,       // a session tracks the device's pose
};

// The state's name as written here ("SessionTracking"), for log lines.
const char* ArSessionStateName(ArSessionState state);

}  // namespace device
