// Android-style runtime permissions. A request opens a dialog that the
// device's policy answers at the start of the next frame (grant, unless the
// settings or a scenario say otherwise), or that stays open while a
// scenario holds it, until the scenario answers. Answers are kept in
// permissions.json in the device folder, so a granted permission is held on
// the next run. Main thread only.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/device_settings.h"
#include "device/permission_answer.h"
#include "engine/core/task.h"

namespace device {

class PermissionService {
 public:
  static constexpr const char* kFineLocation = "android.permission.ACCESS_FINE_LOCATION";
  static constexpr const char* kCamera = "android.permission.CAMERA";
  static constexpr const char* kReadStorage = "android.permission.READ_EXTERNAL_STORAGE";
  static constexpr const char* kWriteStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";

  // `file` is read now (a damaged file is reported and taken as empty).
  PermissionService(std::filesystem::path file, const DeviceSettings& settings);

  // The permissions the app declares; others are always denied.
  static const std::vector<std::string>& Declared();

  bool Has(const std::string& name) const;
  // The last answer given for `name`, if it was ever asked.
  std::optional<PermissionAnswer> LastAnswer(const std::string& name) const;

  // Asks the player. A held permission is answered Granted without a
  // dialog; an undeclared one Denied without a dialog (and a warning). The
  // task completes on the main thread at the start of the next frame, or
  // when the scenario answers a held dialog. A second request while a
  // dialog for the same permission is open shares that dialog.
  engine::Task<PermissionAnswer> Request(const std::string& name);

  // The answer the player will give for `name` from now on.
  void SetPolicy(const std::string& name, PermissionAnswer answer);
  // Keeps dialogs for `name` open (an empty name: every permission) until
  // Answer; false lets the policy answer them again.
  void HoldDialogs(const std::string& name, bool hold);
  // Answers the open dialog for `name`; false when none is open.
  bool Answer(const std::string& name, PermissionAnswer answer);
  // Grants or refuses without a dialog (settings screens, test set-up).
  void Set(const std::string& name, PermissionAnswer answer);

  std::vector<std::string> OpenDialogs() const;
  // Every dialog shown since the device opened, in order.
  const std::vector<std::string>& DialogsShown() const { return shown_; }

  // Start of a frame: the policy answers what is open and not held.
  void Tick();

 private:
  struct Pending {
    std::string name;
    bool dialog;
    engine::TaskCompletionSource<PermissionAnswer> source;
  };

  bool IsHeld(const std::string& name) const;
  void Store(const std::string& name, PermissionAnswer answer);
  void Save() const;

  std::filesystem::path file_;
  std::map<std::string, PermissionAnswer> answers_;
  std::map<std::string, PermissionAnswer> policy_;
  std::vector<std::string> holds_;
  std::deque<Pending> pending_;
  std::vector<std::string> shown_;
};

}  // namespace device
