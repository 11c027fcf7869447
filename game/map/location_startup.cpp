/*
 * Start records the claim before its first wait, so the caller can release it however the wait
 * ends.
 */
#include "game/map/location_startup.h"

#include "device/device.h"

namespace game {

device::LocationService& LocationStartup::Service() {
  return device::Device::Instance().Location();
}

engine::Routine LocationStartup::Start(device::LocationClaim* claim, float accuracyMeters,
                                       float updateDistanceMeters, bool* running) {
  *claim = Service().Start(accuracyMeters, updateDistanceMeters);
  int budget = kPolls;
  // The status is read before each wait, so a start that settles at once costs no delay.
  while (Service().Status() == device::LocationStatus::Initializing && budget > 0) {
    co_await engine::WaitForSeconds(1);
    --budget;
  }
  *running = Service().Status() == device::LocationStatus::Running;
}

}  // namespace game
