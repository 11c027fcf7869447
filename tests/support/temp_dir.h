// A fresh folder under the system's temporary directory, removed with the
// object unless TRAILHUNT_KEEP_TEMP is set.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "trailhunt");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Drains the main-thread queue until pred holds, for tests of layers whose
// workers complete tasks on real threads. Gives up after timeout_ms of wall
// time and returns false.
bool PumpMainThreadUntil(const std::function<bool()>& pred, int timeout_ms = 5000);

// The source tree, for tests that read content/ or fixtures under tests/.
std::filesystem::path SourceDir();

}  // namespace testing_support
