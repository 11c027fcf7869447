// Writes a small file of the device folder so that a crash leaves either the
// old content or the new one: a temporary file beside it, then a rename.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace device {

class AtomicFile {
 public:
  // "io", saying which step failed, when the file cannot be written.
  static engine::Status Write(const std::filesystem::path& path, std::string_view content);
  // The whole file; "not-found" when it is missing, "io" when it cannot be read.
  static engine::Result<std::string> Read(const std::filesystem::path& path);
};

}  // namespace device
