// What the program or a scenario configures about the phone before opening
// it: the permission policy, the location service's behaviour, the gallery
// picker's answer, the display for opening web addresses, web limits.
// Plain data; every field has a working default.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "device/permission_answer.h"

namespace device {

struct DeviceSettings {
  std::string appIdentifier = "com.trailhunt.game";

  // The answer the player gives to each permission dialog; a permission not
  // listed is granted.
  std::map<std::string, PermissionAnswer> permissionAnswers;

  bool locationEnabledByUser = true;
  // Seconds from the first claim until the service runs (or fails).
  double locationStartupSeconds = 1.0;
  bool locationFails = false;
  // The accuracy every fix reports, in metres.
  float locationAccuracyMeters = 5.0f;
  // Where the device is before any track or scenario moves it; without a
  // position the service runs but has no fix.
  bool hasStartPosition = false;
  double startLatitude = 0;
  double startLongitude = 0;
  double startAltitude = 0;

  // The gallery picker answers with this file, or else with the first image
  // (by name) in this folder, or else with nothing.
  std::filesystem::path pickerFile;
  std::filesystem::path pickerFolder;

  // Empty: opened web addresses are only recorded. Otherwise they are also
  // handed to `urlOpener` with DISPLAY set to this value.
  std::string display;
  std::string urlOpener = "xdg-open";

  double webTimeoutSeconds = 30;
  std::size_t webMaxBytes = std::size_t{10} << 20;
};

}  // namespace device
