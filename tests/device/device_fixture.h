// A fresh engine clock, main-thread queue and device folder for each test,
// with frames driven by hand on fixed steps. Open opens the device through
// a start-up of its own (the engine and the device, with their frame hooks)
// and may be called again in a test, as a phone is restarted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/startup.h"
#include "tests/support/temp_dir.h"

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ProcessState::ResetAll();
    engine::Time::Reset();
    engine::MainThread::Clear();
    engine::MainThread::SetMainThreadToCurrent();
    engine::Debug::SetStderrEnabled(false);
  }

  void TearDown() override {
    startup_.reset();
    engine::ProcessState::ResetAll();
    engine::MainThread::Clear();
    engine::Debug::SetStderrEnabled(true);
  }

  device::Device& Open(device::DeviceSettings settings = {}) {
    startup_.reset();
    startup_ = std::make_unique<engine::Startup>();
    device::DeviceLayerSettings phone;
    phone.folder = dir.path();
    phone.device = std::move(settings);
    startup_->Add(device::Device::Layer(std::move(phone)));
    const engine::Status opened = startup_->Open();
    EXPECT_TRUE(opened.ok()) << opened.error().FullText();
    return device::Device::Instance();
  }

  // One frame as the engine runs it: time, then the device, then the queue.
  static void Step(float dt = 0.1f) {
    engine::Time::Advance(dt);
    engine::FrameHooks::Run(engine::FramePhase::AfterTime);
    engine::MainThread::Drain();
  }
  static void Steps(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) Step(dt);
  }

  std::vector<std::string> Warnings() const { return log.Texts(engine::LogLevel::Warning); }

  testing_support::TempDir dir{"device-test"};
  engine::LogCapture log;

 private:
  std::unique_ptr<engine::Startup> startup_;
};
