// File helpers the cloud services share. WriteAtomic writes a temporary file
// beside the target (created with the given mode, so a secret is never
// readable by others, not even briefly), flushes it and renames it over the
// target: a reader sees the old file or the new one, never half of one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace cloud {

class FileIo {
 public:
  static engine::Status WriteAtomic(const std::filesystem::path& path, std::string_view data,
                                    unsigned mode = 0644);
  // "not-found" when there is no such file.
  static engine::Result<std::string> ReadAll(const std::filesystem::path& path);
};

}  // namespace cloud
