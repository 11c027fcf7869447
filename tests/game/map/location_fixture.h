// A running engine with a phone standing on the Jemaa el-Fnaa: its location
// service starts up in `startupSeconds` (1 s unless a test changes the
// settings first) and reports the walk or the placing of the device.
#pragma once

#include "device/device.h"
#include "device/location_service.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

class LocationFixture : public GameFixture {
 protected:
  static constexpr double kLat = 31.625825;
  static constexpr double kLon = -7.989161;

  void SetUp() override {
    GameFixture::SetUp();
    settings_.hasStartPosition = true;
    settings_.startLatitude = kLat;
    settings_.startLongitude = kLon;
  }
  void TearDown() override {
    device::Device::Close();
    GameFixture::TearDown();
  }
  // Opens the phone with settings_; call after changing them.
  void OpenDevice() { device::Device::Open(device_dir_.path(), settings_); }
  static device::LocationService& Service() { return device::Device::Instance().Location(); }

  device::DeviceSettings settings_;
};

}  // namespace testing_support
