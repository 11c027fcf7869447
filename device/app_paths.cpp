#include "device/app_paths.h"

namespace device {

AppPaths::AppPaths(std::filesystem::path deviceFolder, std::string identifier)
    : device_(std::move(deviceFolder)), identifier_(std::move(identifier)) {}

std::string AppPaths::PersistentDataPath() const {
  return (device_ / "data").string();
}
std::string AppPaths::TemporaryCachePath() const {
  return (device_ / "cache").string();
}

bool AppPaths::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace device
