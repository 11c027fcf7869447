// A phone standing on the Jemaa el-Fnaa (the device layer alone), whose
// location service starts up in 1 s and reports the walk or the placing of
// the device. A test changes the service's start-up or the user's switch
// through Service() before anything claims it.
#pragma once

#include "device/device.h"
#include "device/location_service.h"
#include "tests/support/phone_fixture.h"

namespace testing_support {

class LocationFixture : public PhoneFixture {
 protected:
  static constexpr double kLat = 31.625825;
  static constexpr double kLon = -7.989161;

  device::DeviceSettings PhoneSettings() override {
    device::DeviceSettings settings;
    settings.hasStartPosition = true;
    settings.startLatitude = kLat;
    settings.startLongitude = kLon;
    return settings;
  }
  static device::LocationService& Service() { return Phone().Location(); }
};

}  // namespace testing_support
