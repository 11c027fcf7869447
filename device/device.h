// The phone, as one object: opened on a device folder with its settings, it
// owns every device service and drives the clock-bound ones at the start of
// each frame (the engine's AfterTime phase): permission answers, the
// location replay, notification delivery, the gallery picker, the Apple
// sign-in sheet. The game reaches it through Device::Instance().
//
// The device folder holds permissions.json, Pictures/ (gallery albums),
// data/ (the app's persistent data) and cache/ (its temporary cache).
// Close() (also run by ProcessState::ResetAll) ends the frame hook and the
// web worker; what is kept in the folder stays for the next Open.
#pragma once

#include <filesystem>
#include <memory>

#include "device/app_paths.h"
#include "device/apple_identity_provider.h"
#include "device/device_settings.h"
#include "device/location_service.h"
#include "device/notification_service.h"
#include "device/permission_service.h"
#include "device/photo_gallery.h"
#include "device/share_sheet.h"
#include "device/url_opener.h"
#include "device/web_client.h"

namespace device {

class Device {
 public:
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
  int hook_ = 0;
};

}  // namespace device
