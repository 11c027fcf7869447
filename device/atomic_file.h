// Writes a small file of the device folder so that a crash leaves either the
// old content or the new one: a temporary file beside it, then a rename.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace device {

class AtomicFile {
 public:
  // Empty on success, else what went wrong.
  static std::string Write(const std::filesystem::path& path, std::string_view content);
  // nullopt-like: returns false when the file is missing or unreadable.
  static bool Read(const std::filesystem::path& path, std::string& content);
};

}  // namespace device
