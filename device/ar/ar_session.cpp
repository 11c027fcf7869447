#include "device/ar/ar_session.h"

#include <algorithm>
#include <memory>

#include "device/ar/ar_settings.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace device {

const char* ArSessionStateName(ArSessionState state) {
  switch (state) {
    case ArSessionState::None:
      return "None";
    case ArSessionState::Unsupported:
      return "Unsupported";
    case ArSessionState::CheckingAvailability:
      return "CheckingAvailability";
    case ArSessionState::NeedsInstall:
      return "NeedsInstall";
    case ArSessionState::Installing:
      return "Installing";
    case ArSessionState::Ready:
      return "Ready";
    case ArSessionState::SessionInitializing:
      return "SessionInitializing";
    case ArSessionState::SessionTracking:
      return "SessionTracking";
  }
  return "Unknown";
}

namespace {

// The phone's AR support for the whole run.
struct ArFramework {
  ArSessionState state = ArSessionState::None;
  engine::Event<ArSessionState> changed;
  int frames_left = 0;  // of the check, the install or the session start
  int enabled_sessions = 0;
};

std::unique_ptr<ArFramework>& Slot() {
  static std::unique_ptr<ArFramework> framework;
  return framework;
}

ArFramework& Framework() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<ArFramework>();
    engine::ProcessState::Register("device::ArSession", [] { Slot().reset(); });
  }
  return *slot;
}

int Frames(int configured) {
  return std::max(0, configured);
}

void SetState(ArSessionState state) {
  ArFramework& f = Framework();
  if (f.state == state) return;
  f.state = state;
  f.changed.Invoke(state);
}

void BeginSession() {
  ArFramework& f = Framework();
  f.frames_left = Frames(ArSettings::Current().framesToTracking);
  SetState(ArSessionState::SessionInitializing);
  if (f.frames_left == 0) SetState(ArSessionState::SessionTracking);
}

// Ready again: an enabled session starts at once.
void BecomeReady() {
  SetState(ArSessionState::Ready);
  if (Framework().enabled_sessions > 0) BeginSession();
}

void FinishCheck() {
  switch (ArSettings::Current().availability) {
    case ArAvailability::Supported:
      BecomeReady();
      break;
    case ArAvailability::NeedsInstall:
      SetState(ArSessionState::NeedsInstall);
      break;
    case ArAvailability::Unsupported:
      SetState(ArSessionState::Unsupported);
      break;
  }
}

void FinishInstall() {
  if (ArSettings::Current().installSucceeds) {
    BecomeReady();
  } else {
    engine::Debug::LogWarning("AR support could not be installed.");
    SetState(ArSessionState::NeedsInstall);
  }
}

void BeginCheck() {
  ArFramework& f = Framework();
  f.frames_left = Frames(ArSettings::Current().availabilityCheckFrames);
  SetState(ArSessionState::CheckingAvailability);
  if (f.frames_left == 0) FinishCheck();
}

void BeginInstall() {
  ArFramework& f = Framework();
  f.frames_left = Frames(ArSettings::Current().installFrames);
  SetState(ArSessionState::Installing);
  if (f.frames_left == 0) FinishInstall();
}

}  // namespace

void ArSession::Tick() {
  if (!Slot()) return;
  ArFramework& f = Framework();
  switch (f.state) {
    case ArSessionState::CheckingAvailability:
      if (--f.frames_left <= 0) FinishCheck();
      break;
    case ArSessionState::Installing:
      if (--f.frames_left <= 0) FinishInstall();
      break;
    case ArSessionState::SessionInitializing:
      if (--f.frames_left <= 0) SetState(ArSessionState::SessionTracking);
      break;
    default:
      break;
  }
}

namespace {

bool Is(ArSessionState state) {
  return ArSession::State() == state;
}

}  // namespace

ArSessionState ArSession::State() {
  return Framework().state;
}

engine::Event<ArSessionState>& ArSession::StateChanged() {
  return Framework().changed;
}

engine::Routine ArSession::CheckAvailability() {
  if (Is(ArSessionState::None)) BeginCheck();
  if (Is(ArSessionState::CheckingAvailability)) {
    co_await engine::WaitWhile([] { return Is(ArSessionState::CheckingAvailability); });
  }
}

engine::Routine ArSession::Install() {
  if (Is(ArSessionState::None) || Is(ArSessionState::CheckingAvailability))
    co_await CheckAvailability();
  if (Is(ArSessionState::NeedsInstall)) BeginInstall();
  if (Is(ArSessionState::Installing)) {
    co_await engine::WaitWhile([] { return Is(ArSessionState::Installing); });
  }
}

void ArSession::OnEnable() {
  ArFramework& f = Framework();
  ++f.enabled_sessions;
  if (f.state == ArSessionState::None) {
    BeginCheck();
  } else if (f.state == ArSessionState::Ready) {
    BeginSession();
  }
}

void ArSession::OnDisable() {
  ArFramework& f = Framework();
  f.enabled_sessions = std::max(0, f.enabled_sessions - 1);
  if (f.enabled_sessions == 0 && (f.state == ArSessionState::SessionInitializing ||
                                  f.state == ArSessionState::SessionTracking)) {
    SetState(ArSessionState::Ready);
  }
}

}  // namespace device
