#include "device/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace device {
namespace {

using nlohmann::json;

// JSON has no NaN or infinity; those floats are written as text.
json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return f;
}

bool IsInt32(const json& j) {
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= uint64_t(INT32_MAX);
  return j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
}

bool FloatFromJson(const json& j, float& out) {
  if (j.is_number()) {
    double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "nan")
    out = std::nanf("");
  else if (s == "inf")
    out = INFINITY;
  else if (s == "-inf")
    out = -INFINITY;
  else
    return false;
  return true;
}

std::string Errno() {
  return std::strerror(errno);
}

// Writes all of data to path and flushes it to the disk.
bool WriteFileSynced(const std::filesystem::path& path, const std::string& data,
                     std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Errno();
    return false;
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Errno();
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = Errno();
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = Errno();
    return false;
  }
  return true;
}

// The rename itself reaches the disk only once its folder is flushed.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::unique_ptr<Preferences>& CurrentSlot() {
  static std::unique_ptr<Preferences> current;
  return current;
}

void RegisterReset() {
  static const bool registered = [] {
    // Fresh between tests: dropped without saving, like a process that ended.
    engine::ProcessState::Register("device::Preferences", [] { CurrentSlot().reset(); });
    return true;
  }();
  (void)registered;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

void Preferences::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  auto damaged = [this](const std::string& why) {
    entries_.clear();
    engine::Debug::LogError("Preferences file " + file_.string() + " is damaged (" + why +
                            "); starting empty");
  };
  std::ifstream in(file_, std::ios::binary);
  if (!in || !std::filesystem::is_regular_file(file_, ec)) {
    damaged("cannot be read");
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  json doc = json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    damaged("not JSON");
    return;
  }
  if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
    damaged("no entries");
    return;
  }
  for (const auto& [key, value] : doc["entries"].items()) {
    if (!value.is_object() || value.size() != 1) {
      damaged("bad entry " + key);
      return;
    }
    const std::string& type = value.begin().key();
    const json& v = value.begin().value();
    if (type == "int" && IsInt32(v)) {
      entries_[key] = static_cast<int>(v.get<int64_t>());
    } else if (float f; type == "float" && FloatFromJson(v, f)) {
      entries_[key] = f;
    } else if (type == "string" && v.is_string()) {
      entries_[key] = v.get<std::string>();
    } else {
      damaged("bad entry " + key);
      return;
    }
  }
}

void Preferences::SetInt(const std::string& key, int value) {
  entries_[key] = value;
}

int Preferences::GetInt(const std::string& key, int default_value) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return default_value;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : default_value;
}

void Preferences::SetFloat(const std::string& key, float value) {
  entries_[key] = value;
}

float Preferences::GetFloat(const std::string& key, float default_value) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return default_value;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : default_value;
}

void Preferences::SetString(const std::string& key, std::string value) {
  entries_[key] = std::move(value);
}

std::string Preferences::GetString(const std::string& key, std::string_view default_value) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(default_value);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(default_value);
}

bool Preferences::HasKey(const std::string& key) const {
  return entries_.count(key) > 0;
}

void Preferences::DeleteKey(const std::string& key) {
  entries_.erase(key);
}

void Preferences::DeleteAll() {
  entries_.clear();
}

bool Preferences::Save() {
  if (file_.empty()) return false;
  json entries = json::object();
  for (const auto& [key, entry] : entries_) {
    if (const int* i = std::get_if<int>(&entry))
      entries[key] = {{"int", *i}};
    else if (const float* f = std::get_if<float>(&entry))
      entries[key] = {{"float", FloatToJson(*f)}};
    else
      entries[key] = {{"string", std::get<std::string>(entry)}};
  }
  json doc = {{"version", 1}, {"entries", std::move(entries)}};
  std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

  std::error_code ec;
  std::filesystem::path folder = file_.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::filesystem::path temp = file_;
  temp += ".tmp";
  std::string error;
  if (!WriteFileSynced(temp, text, error)) {
    engine::Debug::LogError("Preferences could not be saved to " + file_.string() + ": " + error);
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (::rename(temp.c_str(), file_.c_str()) != 0) {
    engine::Debug::LogError("Preferences could not be saved to " + file_.string() + ": " + Errno());
    std::filesystem::remove(temp, ec);
    return false;
  }
  SyncFolder(folder);
  return true;
}

Preferences& Preferences::Current() {
  RegisterReset();
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<Preferences>();
  return *slot;
}

Preferences& Preferences::OpenCurrent(const std::filesystem::path& device_folder) {
  RegisterReset();
  Close();
  auto& slot = CurrentSlot();
  slot = std::make_unique<Preferences>(device_folder / kFileName);
  return *slot;
}

engine::StartupLayer Preferences::Layer(std::filesystem::path device_folder) {
  engine::StartupLayer layer;
  layer.name = "the preferences";
  layer.open = [device_folder = std::move(device_folder)] {
    OpenCurrent(device_folder);
    return engine::Ok();
  };
  layer.close = &Preferences::Close;
  return layer;
}

void Preferences::Close() {
  auto& slot = CurrentSlot();
  if (!slot) return;
  slot->Save();
  slot.reset();
}

}  // namespace device
