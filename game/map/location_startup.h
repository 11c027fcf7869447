// The start of the device's location service as the map's components make
// it: a claim of their own, then a wait of up to `polls` times one second
// while the service starts up. The claim stays with the caller, who
// releases it when done.
#pragma once

#include "device/location_service.h"
#include "engine/core/routine.h"

namespace game {

class LocationStartup {
 public:
  static constexpr int kPolls = 20;

  // Claims the service into `*claim` with the accuracy and update distance
  // given, and waits. Afterwards `*running` says whether the service runs:
  // false when it still starts up after the last poll or has failed.
  static engine::Routine Start(device::LocationClaim* claim, float accuracyMeters,
                               float updateDistanceMeters, bool* running);

  // The phone's one location service.
  static device::LocationService& Service();
};

}  // namespace game
