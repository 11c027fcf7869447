// Shared by the map toolkit's tests: a clean process state and main-thread
// queue around each test, and the bundled gazetteer's path.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "tests/support/temp_dir.h"

namespace maps_testing {

class MapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetStderrEnabled(false);
    engine::ProcessState::ResetAll();
    engine::MainThread::Clear();
  }
  void TearDown() override {
    engine::ProcessState::ResetAll();
    engine::MainThread::Clear();
    engine::Debug::SetStderrEnabled(true);
  }
  static std::filesystem::path GazetteerFile() {
    return testing_support::SourceDir() / "content" / "gazetteer.json";
  }
  static std::filesystem::path Fixture(const char* name) {
    return testing_support::SourceDir() / "tests" / "maps" / name;
  }
};

}  // namespace maps_testing
