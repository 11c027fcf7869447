// The phone's AR session. The session state is process-wide, as AR
// frameworks keep it: one current state with a changed event. The
// availability check and the install of AR support are routines a component
// co_awaits; each ends at once when there is nothing to wait for (the check
// already made, support already installed), so awaiting them is always safe.
//
// An ArSession component asks for a running session while it is active and
// enabled: once the state is Ready it turns SessionInitializing and, after
// ArSettings::framesToTracking frames, SessionTracking. Enabling one before
// anything was asked starts the availability check. When the last enabled
// session goes, the state is Ready again. On NeedsInstall or Unsupported an
// enabled session waits: it starts once an install brings Ready.
//
// The frames are counted at the start of each engine frame; state changes
// are raised there or inside the call that caused them. Main thread only.
#pragma once

#include "device/ar/ar_session_state.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace device {

class ArSession : public engine::Component {
 public:
  static ArSessionState State();
  // Raised with the new state on every change.
  static engine::Event<ArSessionState>& StateChanged();

  // Checks once per run: None -> CheckingAvailability -> Ready, NeedsInstall
  // or Unsupported. Awaiting it later (or while another check runs) waits
  // for that one.
  static engine::Routine CheckAvailability();
  // Installs AR support when it is needed (checking first when nothing was
  // asked yet): NeedsInstall -> Installing -> Ready, or back to NeedsInstall
  // with a warning when the install fails. Ends at once otherwise.
  static engine::Routine Install();
  // The start of a frame for the phone's AR support: a check, an install or
  // a session's start that is under way counts one frame.
  static void Tick();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace device
