// A place in file storage, by path ("UserImages/{id}"). Cheap to copy; the
// operations run on the storage's worker and complete tasks. A path whose
// names could leave their folder ("..", ".", a separator inside a name, NUL,
// an empty name) makes every operation fail with "invalid-argument".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"

namespace cloud {

struct StorageMetadata {
  std::string path;
  std::string content_type;
  int64_t size_bytes = 0;
  int64_t updated_ms = 0;  // milliseconds since the epoch
};

class StorageCore;

class StorageReference {
 public:
  StorageReference() = default;

  const std::string& FullPath() const { return path_; }
  std::string Name() const;  // the last name of the path
  // path + "/" + name; a name with a separator in it is refused later.
  StorageReference Child(std::string_view name) const;

  // At most Storage::kMaxPutBytes; an empty content type is stored as
  // "application/octet-stream". Replaces what is stored there.
  engine::Task<StorageMetadata> PutBytes(std::vector<uint8_t> data,
                                         std::string content_type = {}) const;
  // A file address of the stored bytes; it carries no secret. "not-found"
  // when nothing is stored there.
  engine::Task<std::string> GetDownloadUrl() const;
  // Writes the stored bytes to local_path (a temporary name, then renamed
  // over it). "not-found" when nothing is stored there.
  engine::Task<void> GetFile(std::string local_path) const;
  engine::Task<StorageMetadata> GetMetadata() const;

 private:
  friend class Storage;
  StorageReference(std::shared_ptr<StorageCore> core, std::string path, bool valid)
      : core_(std::move(core)), path_(std::move(path)), valid_(valid) {}

  std::shared_ptr<StorageCore> core_;
  std::string path_;
  bool valid_ = false;
};

}  // namespace cloud
