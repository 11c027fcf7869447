// The player's position from the phone's location service. While it runs
// (active and enabled) the provider holds its own claim on the service, with
// its own accuracy and update distance, so other parts of the game starting
// or stopping the service never take it away; disabling it releases only
// that claim.
//
// CurrentLocation reads the service at the moment of the call: the last fix
// (kept after the service stops; zeros before the first), enabled while the
// user has location on, the provider holds its claim and the service runs,
// and updated once a fix has arrived since the provider started (a running
// service's current fix counts).
#pragma once

#include "device/location_service.h"
#include "engine/core/not_copied.h"
#include "maps/location_provider.h"

namespace maps {

class DeviceLocationProvider : public LocationProvider {
 public:
  // Editor-set; read when the provider starts running.
  float desiredAccuracyMeters = 5;
  float updateDistanceMeters = 1;

  Location CurrentLocation() const override;
  bool IsRunning() const { return claim_->Active(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // A copy holds no claim of its own until it is enabled.
  engine::NotCopied<device::LocationClaim> claim_;
  engine::NotCopied<long> fixes_before_start_;
};

}  // namespace maps
