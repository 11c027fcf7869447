// The app's folders inside the device folder: persistent data (kept between
// runs) and the temporary cache, plus the app identifier. Also the one rule
// for names that come from outside: a plain file name never leaves the
// folder it is joined to.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace device {

class AppPaths {
 public:
  AppPaths(std::filesystem::path deviceFolder, std::string identifier);

  const std::filesystem::path& DeviceFolder() const { return device_; }
  // <device folder>/data and <device folder>/cache, created on open.
  std::string PersistentDataPath() const;
  std::string TemporaryCachePath() const;
  const std::string& Identifier() const { return identifier_; }

  // True for a single path component that is not empty, ".", "..", and has
  // no separator, NUL or control character.
  static bool IsPlainName(std::string_view name);

 private:
  std::filesystem::path device_;
  std::string identifier_;
};

}  // namespace device
