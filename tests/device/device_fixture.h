// A fresh engine clock, main-thread queue and device folder for each test,
// with frames driven by hand on fixed steps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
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
    engine::ProcessState::ResetAll();
    engine::MainThread::Clear();
    engine::Debug::SetStderrEnabled(true);
  }

  device::Device& Open(device::DeviceSettings settings = {}) {
    return device::Device::Open(dir.path(), std::move(settings));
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
};
