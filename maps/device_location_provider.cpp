/*
 * Takes a claim and a baseline fix count on enable, then builds a fresh Location from the
 * service's state and that baseline at each query.
 */
#include "maps/device_location_provider.h"

#include "device/device.h"

namespace maps {

void DeviceLocationProvider::OnEnable() {
  // Enabling again while active keeps the first claim and its baseline.
  if (claim_->Active()) return;
  device::LocationService& service = device::Device::Instance().Location();
  const bool had_current_fix =
      service.Status() == device::LocationStatus::Running && service.HasFix();
  // With 7 fixes counted and the last one current, 6 is stored, so 7 > 6 reports updated at once;
  // with no current fix, 7 is stored and the next one is awaited.
  fixes_before_start_ = service.FixCount() - (had_current_fix ? 1 : 0);
  claim_ = service.Start(desiredAccuracyMeters, updateDistanceMeters);
}

void DeviceLocationProvider::OnDisable() {
  claim_->Stop();
  claim_ = device::LocationClaim();
}

Location DeviceLocationProvider::CurrentLocation() const {
  Location location;
  if (!device::Device::IsOpen()) return location;
  const device::LocationService& service = device::Device::Instance().Location();
  if (service.HasFix()) {
    const device::LocationFix fix = service.LastFix();
    location.LatitudeLongitude = {fix.latitude, fix.longitude};
    location.Accuracy = fix.horizontalAccuracy;
    location.Timestamp = fix.timestamp;
  }
  location.IsLocationServiceEnabled = claim_->Active() && service.IsEnabledByUser() &&
                                      service.Status() == device::LocationStatus::Running;
  location.IsLocationUpdated = location.IsLocationServiceEnabled && service.HasFix() &&
                               service.FixCount() > fixes_before_start_;
  return location;
}

}  // namespace maps
