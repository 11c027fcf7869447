// The phone, as one object: opened on a device folder with its settings, it
// owns every device service; Tick drives the clock-bound ones at the start
// of each frame: permission answers, the location replay, notification
// delivery, the gallery picker, the Apple sign-in sheet. The game reaches it
// through Device::Instance().
//
// The device folder holds permissions.json, Pictures/ (gallery albums),
// data/ (the app's persistent data) and cache/ (its temporary cache).
// Close() (also run by ProcessState::ResetAll) ends the web worker; what is
// kept in the folder stays for the next Open.
//
// Layer() is the device as a start-up opens it (engine::Startup), with the
// device's frame hooks, in this order:
//   AfterTime  the open device's Tick, then ArSession::Tick
//   Input      ArPoseDriver::ApplyAll
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "device/app_paths.h"
#include "device/apple_identity_provider.h"
#include "device/ar/ar_settings.h"
#include "device/clock.h"
#include "device/device_settings.h"
#include "device/location_service.h"
#include "device/notification_service.h"
#include "device/permission_service.h"
#include "device/photo_gallery.h"
#include "device/share_sheet.h"
#include "device/url_opener.h"
#include "device/web_client.h"
#include "engine/core/startup_layer.h"

namespace device {

// What the start-up's device layer opens: the device folder with its
// settings, and the phone's run-wide state it sets first. Unset or empty
// fields leave that state as it is.
struct DeviceLayerSettings {
  std::filesystem::path folder;
  DeviceSettings device;
  std::string culture;  // a culture name such as "fr-FR"
  bool realTimeClock = false;
  // Fixed steps from this time (unless the clock runs in real time).
  std::optional<Clock::TimePoint> clockStart;
  std::optional<ArSettings> ar;
};

class Device {
 public:
  // Sets the culture, the clock and the AR behaviour, then opens the device.
  // A culture the phone does not know fails it, with nothing opened.
  static engine::StartupLayer Layer(DeviceLayerSettings settings);

  // Closes the open device, if any, and opens this one. A folder that
  // cannot be created is logged; the services then report their own
  // failures.
  static Device& Open(const std::filesystem::path& folder, DeviceSettings settings = {});
  // The open device; without one, opens a device folder under the system's
  // temporary directory and says so in the log.
  static Device& Instance();
  static bool IsOpen();
  static void Close();

  const std::filesystem::path& Folder() const { return folder_; }
  const DeviceSettings& Settings() const { return settings_; }

  AppPaths& Paths() { return paths_; }
  PermissionService& Permissions() { return permissions_; }
  LocationService& Location() { return location_; }
  NotificationService& Notifications() { return notifications_; }
  PhotoGallery& Gallery() { return gallery_; }
  ShareSheet& Shares() { return shares_; }
  UrlOpener& Urls() { return urls_; }
  AppleIdentityProvider& AppleSignIn() { return apple_; }
  WebClient& Web() { return web_; }

  // The start of a frame (what the frame hook runs), with the frame's
  // unscaled time step.
  void Tick(double dt);

  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

 private:
  Device(std::filesystem::path folder, DeviceSettings settings);

  std::filesystem::path folder_;
  DeviceSettings settings_;
  AppPaths paths_;
  PermissionService permissions_;
  LocationService location_;
  NotificationService notifications_;
  PhotoGallery gallery_;
  ShareSheet shares_;
  UrlOpener urls_;
  AppleIdentityProvider apple_;
  WebClient web_;
};

}  // namespace device
