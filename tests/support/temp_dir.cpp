/*
 * Gives tests a folder of their own, a bounded wait on main-thread work and the source root.
 */
#include "tests/support/temp_dir.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/core/main_thread.h"

namespace testing_support {

TempDir::TempDir(const std::string& prefix) {
  std::random_device rd;
  for (;;) {
    auto candidate = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
    // False means the folder already exists, so another number is drawn; other errors throw.
    if (std::filesystem::create_directories(candidate)) {
      path_ = candidate;
      break;
    }
  }
}

TempDir::~TempDir() {
  if (std::getenv("TRAILHUNT_KEEP_TEMP")) return;
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool PumpMainThreadUntil(const std::function<bool()>& pred, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Draining comes first, so pred sees queued work and is checked once even when timeout_ms is
    // 0.
    engine::MainThread::Drain();
    if (pred()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("TRAILHUNT_SOURCE_DIR")) return dir;
  return std::filesystem::current_path();
}

}  // namespace testing_support
