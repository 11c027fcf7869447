// The file storage stand-in: files by path under the cloud folder's
// storage/objects/, each with a sidecar under storage/meta/ holding its
// content type, size and time. Work runs on the storage's worker thread.
//
// Every operation asks cloud::Faults first, with the op kinds "storage.put",
// "storage.get" (GetFile, GetMetadata) and "storage.url", and the storage
// path as the path.
//
// Open, Close and the default-instance calls belong to the main thread;
// references are safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cloud/storage/storage_reference.h"
#include "engine/core/result.h"

namespace cloud {

struct StorageSettings {
  std::string cloud_dir;
  std::function<int64_t()> now_ms;  // empty: the system clock
};

class Storage {
 public:
  static constexpr size_t kMaxPutBytes = size_t{10} << 20;

  static engine::Result<std::unique_ptr<Storage>> Open(StorageSettings settings);
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  // Lets queued work finish; later operations fail with "unavailable".
  void Close();

  static Storage* DefaultInstance();
  static engine::Status OpenDefault(StorageSettings settings);
  static void CloseDefault();

  StorageReference GetReference(std::string_view path) const;

  // Names separated by "/", none empty, ".", ".." or holding NUL or "\".
  static bool IsValidPath(std::string_view path);

 private:
  explicit Storage(std::shared_ptr<StorageCore> core) : core_(std::move(core)) {}
  std::shared_ptr<StorageCore> core_;
};

}  // namespace cloud
