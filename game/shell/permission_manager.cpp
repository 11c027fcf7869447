/*
 * Runs the start-up permission requests as a chain of coroutines, one step at a time. Start
 * launches the chain; a step that needs permissions hands their names to AskAndWait and gets the
 * outcome back through a bool in its own frame. AskAndWait sends the requests, then polls the
 * device until nothing is pending. The notification step asks for no permission: it registers a
 * channel and yields a frame.
 */
#include "game/shell/permission_manager.h"

#include "device/device.h"
#include "engine/core/log.h"

namespace game {

namespace {

// Built outside the coroutines: GCC 12 rejects a braced list inside one.
std::vector<std::string> Names(const char* name) {
  return {name};
}
std::vector<std::string> Names(const char* first, const char* second) {
  return {first, second};
}

device::PermissionService& Permissions() {
  return device::Device::Instance().Permissions();
}

struct Ask {
  std::string name;
  engine::Task<device::PermissionAnswer> answer;
  // Set once the request needs no more polling, so a refusal is logged a single time.
  bool settled = false;
};

// Expects a finished answer: what neither succeeded nor faulted is reported as cancelled.
std::string RefusalText(const Ask& ask) {
  std::string why;
  if (ask.answer.IsCompletedSuccessfully())
    why = std::string(device::PermissionAnswerName(ask.answer.Result()));
  else if (ask.answer.IsFaulted())
    why = ask.answer.Exception().FullText();
  else
    why = "cancelled";
  return "⚠️ Permission \"" + ask.name + "\" not granted: " + why + ".";
}

}  // namespace

void PermissionManager::Start() {
  StartCoroutine(RequestPermissionsInOrder());
}

engine::Routine PermissionManager::RequestPermissionsInOrder() {
  co_await RequestLocationPermission();
  co_await RequestNotificationPermission();
  co_await RequestCameraPermission();
  co_await RequestGalleryPermission();
}

engine::Routine PermissionManager::RequestLocationPermission() {
  bool granted = false;
  // The callee writes through this pointer while this frame is suspended, so `granted` has its
  // final value when the wait returns.
  co_await AskAndWait(Names(device::PermissionService::kFineLocation), &granted);
  if (granted) engine::Debug::Log("✅ Location permission granted.");
  co_await engine::NextFrame();
}

engine::Routine PermissionManager::RequestNotificationPermission() {
  device::Device::Instance().Notifications().RegisterChannel(
      {kChannelId, kChannelName, kChannelDescription, 3});
  engine::Debug::Log("✅ Notification channel registered (Android).");
  co_await engine::NextFrame();
}

engine::Routine PermissionManager::RequestCameraPermission() {
  bool granted = false;
  co_await AskAndWait(Names(device::PermissionService::kCamera), &granted);
  if (granted) engine::Debug::Log("✅ Camera permission granted.");
}

engine::Routine PermissionManager::RequestGalleryPermission() {
  bool granted = false;
  // Both names go into one wait, so `granted` is true only when reading and writing are both held.
  co_await AskAndWait(
      Names(device::PermissionService::kReadStorage, device::PermissionService::kWriteStorage),
      &granted);
  if (granted) engine::Debug::Log("✅ Gallery/Storage permissions granted.");
}

engine::Routine PermissionManager::AskAndWait(std::vector<std::string> names, bool* granted) {
  std::vector<Ask> asks;
  for (auto& name : names) {
    if (Permissions().Has(name)) continue;
    asks.push_back({name, Permissions().Request(name)});
  }
  // The request's answer is only a hint that the dialog closed; whether the
  // permission is held is always read from the device.
  for (;;) {
    bool waiting = false;
    for (auto& ask : asks) {
      if (ask.settled) continue;
      // Tested before the answer, so a permission the device already reports as held is never
      // logged as refused.
      if (Permissions().Has(ask.name)) {
        ask.settled = true;
      } else if (ask.answer.IsCompleted()) {
        ask.settled = true;
        engine::Debug::LogWarning(RefusalText(ask));
      } else {
        waiting = true;
      }
    }
    if (!waiting) break;
    co_await engine::NextFrame();
  }
  *granted = true;
  // Reads the device again for the whole list, including names skipped above: one held and one
  // refused gives false.
  for (auto& name : names) *granted = *granted && Permissions().Has(name);
}

}  // namespace game
