// PhoneFixture: a GameFixture whose start-up also opens the device alone
// (device::Device::Layer, with its frame hooks) on the fixture's device
// folder, for tests of the device and of the layers built on it. Header
// only: a program that includes it links the device layer.
#pragma once

#include <memory>

#include "device/device.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

class PhoneFixture : public GameFixture {
 protected:
  // The device's settings; the defaults unless a fixture says.
  virtual device::DeviceSettings PhoneSettings() { return {}; }

  std::unique_ptr<engine::Startup> MakeStartup() override {
    device::DeviceLayerSettings phone;
    phone.folder = device_dir_.path();
    phone.device = PhoneSettings();
    auto startup = GameFixture::MakeStartup();
    startup->Add(device::Device::Layer(std::move(phone)));
    return startup;
  }

  static device::Device& Phone() { return device::Device::Instance(); }
};

}  // namespace testing_support
