/*
 * Stores objects as plain files under the cloud folder, and their metadata as JSON sidecars in a
 * parallel tree. A StorageReference carries a path, a validity flag and a share of the
 * StorageCore, and making one touches no file. An operation queues a job on the core's worker; the
 * job checks the flag first, then works on the files, and its result becomes that of the task. One
 * process-wide instance can be opened, replaced and closed on top of this.
 */
#include "cloud/storage/storage.h"

#include <chrono>
#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

#include "cloud/config/file_io.h"
#include "cloud/config/service_worker.h"
#include "engine/core/process_state.h"

namespace cloud {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultContentType = "application/octet-stream";

// The explicit length 3 keeps the NUL in the set, which as a C string would end before it. With
// separators and ".." refused, a segment cannot name a parent folder.
bool IsValidName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Slashes stay, so the path keeps its shape. The bytes must be unsigned, as a negative char would
// index hex out of range. A space (0x20) becomes "%20".
std::string PercentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

class StorageCore {
 public:
  explicit StorageCore(StorageSettings s) : settings(std::move(s)) {}

  StorageSettings settings;
  // Declared after settings, so it is destroyed first, while the settings its jobs read still
  // exist.
  ServiceWorker worker;

  fs::path Root() const { return fs::path(settings.cloud_dir) / "storage"; }
  fs::path ObjectFile(const std::string& path) const { return Root() / "objects" / path; }
  // The separate tree keeps the sidecar of "a" from colliding with an object called "a.json".
  fs::path MetaFile(const std::string& path) const { return Root() / "meta" / (path + ".json"); }

  static engine::Result<StorageMetadata> NotFound(const std::string& path) {
    return engine::Result<StorageMetadata>::Fail(
        engine::ErrorKind::kNotFound, "No object exists at the desired reference: " + path);
  }

  // The object file alone decides whether the object exists, and the size comes from it, not from
  // the sidecar. A missing or unparsable sidecar is no error: the parser is told not to throw, and
  // the defaults stay.
  engine::Result<StorageMetadata> ReadMetadata(const std::string& path) const {
    std::error_code ec;
    auto file = ObjectFile(path);
    if (!fs::is_regular_file(file, ec)) return NotFound(path);
    StorageMetadata meta;
    meta.path = path;
    meta.content_type = kDefaultContentType;
    meta.size_bytes = static_cast<int64_t>(fs::file_size(file, ec));
    auto text = FileIo::ReadAll(MetaFile(path));
    if (text.ok()) {
      auto json = nlohmann::json::parse(text.value(), nullptr, false);
      if (json.is_object()) {
        meta.content_type = json.value("contentType", std::string(kDefaultContentType));
        meta.updated_ms = json.value("updated", int64_t{0});
      }
    }
    return meta;
  }
};

// ---------------------------------------------------------------------------

namespace {

// Gives a task that has already failed; the jobs also use it, just to take the error out.
template <class T>
engine::Task<T> Refused(const std::string& path) {
  return engine::Task<T>::FromError(engine::Error(
      engine::ErrorKind::kInvalidArgument, "The storage path is not allowed: \"" + path + "\""));
}

}  // namespace

std::string StorageReference::Name() const {
  auto slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// An empty path is not valid itself but may have valid children; below any other invalid path the
// children are invalid too. The name is a single segment, so Child("a/b") gives a reference whose
// operations are refused.
StorageReference StorageReference::Child(std::string_view name) const {
  std::string path = path_.empty() ? std::string(name) : path_ + "/" + std::string(name);
  return StorageReference(core_, std::move(path), (valid_ || path_.empty()) && IsValidName(name));
}

engine::Task<StorageMetadata> StorageReference::PutBytes(std::vector<uint8_t> data,
                                                         std::string content_type) const {
  if (!core_) return Refused<StorageMetadata>(path_);
  // The job gets a plain pointer because its worker is a member of this core; with an owning one,
  // queued work would keep its own core alive.
  auto* core = core_.get();
  auto path = path_;
  bool valid = valid_;
  return core->worker.Run<StorageMetadata>(
      "storage.put", path,
      [core, path, valid, data = std::move(data),
       content_type = std::move(content_type)]() -> engine::Result<StorageMetadata> {
        if (!valid) return Refused<StorageMetadata>(path).Exception();
        if (data.size() > Storage::kMaxPutBytes)
          return engine::Result<StorageMetadata>::Fail(
              engine::ErrorKind::kInvalidArgument,
              "The file is larger than 10 MiB: " + std::to_string(data.size()) + " bytes for " +
                  path);
        StorageMetadata meta{path, content_type.empty() ? kDefaultContentType : content_type,
                             static_cast<int64_t>(data.size()), core->settings.now_ms()};
        // The object goes first, since ReadMetadata can do without a sidecar but not without the
        // object: a stop between the two writes still leaves a readable object.
        auto written = FileIo::WriteAtomic(
            core->ObjectFile(path),
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        if (!written.ok()) return written.error();
        nlohmann::json sidecar = {{"contentType", meta.content_type},
                                  {"size", meta.size_bytes},
                                  {"updated", meta.updated_ms}};
        written = FileIo::WriteAtomic(core->MetaFile(path), sidecar.dump());
        if (!written.ok()) return written.error();
        return meta;
      });
}

engine::Task<std::string> StorageReference::GetDownloadUrl() const {
  if (!core_) return Refused<std::string>(path_);
  auto* core = core_.get();
  auto path = path_;
  bool valid = valid_;
  return core->worker.Run<std::string>(
      "storage.url", path, [core, path, valid]() -> engine::Result<std::string> {
        if (!valid) return Refused<std::string>(path).Exception();
        // Only existence matters here, so that a missing object gives an error and not a URL that
        // leads nowhere.
        auto meta = core->ReadMetadata(path);
        if (!meta.ok()) return meta.error();
        std::error_code ec;
        auto absolute = fs::absolute(core->ObjectFile(path), ec).lexically_normal();
        return "file://" + PercentEncode(absolute.string());
      });
}

engine::Task<void> StorageReference::GetFile(std::string local_path) const {
  if (!core_) return Refused<void>(path_);
  auto* core = core_.get();
  auto path = path_;
  bool valid = valid_;
  return core->worker.Run<void>("storage.get", path,
                                [core, path, valid, local_path]() -> engine::Result<void> {
                                  if (!valid) return Refused<void>(path).Exception();
                                  if (local_path.empty())
                                    return engine::Result<void>::Fail(
                                        engine::ErrorKind::kInvalidArgument, "no local path given");
                                  auto bytes = FileIo::ReadAll(core->ObjectFile(path));
                                  if (!bytes.ok()) {
                                    // Reported with the storage path, as GetMetadata does. The
                                    // local file is not touched until the object has been read in
                                    // full.
                                    if (bytes.error().Is(engine::ErrorKind::kNotFound))
                                      return StorageCore::NotFound(path).error();
                                    return bytes.error();
                                  }
                                  return FileIo::WriteAtomic(local_path, bytes.value());
                                });
}

engine::Task<StorageMetadata> StorageReference::GetMetadata() const {
  if (!core_) return Refused<StorageMetadata>(path_);
  auto* core = core_.get();
  auto path = path_;
  bool valid = valid_;
  return core->worker.Run<StorageMetadata>(
      "storage.get", path, [core, path, valid]() -> engine::Result<StorageMetadata> {
        if (!valid) return Refused<StorageMetadata>(path).Exception();
        return core->ReadMetadata(path);
      });
}

// ---------------------------------------------------------------------------

engine::Result<std::unique_ptr<Storage>> Storage::Open(StorageSettings settings) {
  using Result = engine::Result<std::unique_ptr<Storage>>;
  if (settings.cloud_dir.empty())
    return Result::Fail(engine::ErrorKind::kInvalidArgument, "no cloud folder given");
  // The default clock gives milliseconds since the Unix epoch; a supplied one is called from
  // inside the put jobs.
  if (!settings.now_ms)
    settings.now_ms = [] {
      using namespace std::chrono;
      return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
  std::error_code ec;
  // Made up front, so an unusable folder fails Open and not the first put; folders that already
  // exist are fine.
  for (const char* sub : {"objects", "meta"}) {
    auto dir = fs::path(settings.cloud_dir) / "storage" / sub;
    fs::create_directories(dir, ec);
    if (ec)
      return Result::Fail(engine::ErrorKind::kUnavailable,
                          "cannot create " + dir.string() + ": " + ec.message());
  }
  return std::unique_ptr<Storage>(new Storage(std::make_shared<StorageCore>(std::move(settings))));
}

Storage::~Storage() {
  Close();
}

// Runs twice for the default instance, once from CloseDefault and again from the destructor, so
// closing the worker has to be repeatable.
void Storage::Close() {
  core_->worker.Close();
}

// A bad path is no error at this point; the flag goes along and the operations report it.
StorageReference Storage::GetReference(std::string_view path) const {
  return StorageReference(core_, std::string(path), IsValidPath(path));
}

// Empty segments are refused, so "/a", "a//b" and "a/" all fail: in "a/" the segment "a" passes,
// but the empty remainder does not.
bool Storage::IsValidPath(std::string_view path) {
  if (path.empty()) return false;
  while (true) {
    auto slash = path.find('/');
    if (!IsValidName(path.substr(0, slash))) return false;
    if (slash == std::string_view::npos) return true;
    path = path.substr(slash + 1);
  }
}

namespace {
std::unique_ptr<Storage> g_default;
}

// Null until OpenDefault succeeds. The pointer is borrowed and ends with the next OpenDefault or
// CloseDefault.
Storage* Storage::DefaultInstance() {
  return g_default.get();
}

engine::Status Storage::OpenDefault(StorageSettings settings) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    engine::ProcessState::Register("cloud::Storage", [] { Storage::CloseDefault(); });
  });
  // The old instance is closed before the new one opens, so if Open fails there is no default
  // left.
  CloseDefault();
  auto opened = Open(std::move(settings));
  if (!opened.ok()) return opened.error();
  g_default = std::move(opened.value());
  return engine::Ok();
}

void Storage::CloseDefault() {
  if (!g_default) return;
  g_default->Close();
  g_default.reset();
}

}  // namespace cloud
