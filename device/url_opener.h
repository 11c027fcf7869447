// Opening a web address. Every address is recorded; when the settings name
// a display, http and https addresses are also handed to the desktop's
// opener as a single argument (no shell), with DISPLAY set. Main thread
// only.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "device/device_settings.h"

namespace device {

class UrlOpener {
 public:
  explicit UrlOpener(const DeviceSettings& settings);
  ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  void Open(const std::string& url);
  const std::vector<std::string>& Opened() const { return opened_; }
  // How many addresses went to the desktop's opener.
  int Handed() const { return handed_; }

  // http:// or https:// followed by something, with no space or control
  // character.
  static bool IsWebAddress(const std::string& url);

 private:
  void Reap();

  std::string display_;
  std::string opener_;
  std::vector<std::string> opened_;
  std::vector<pid_t> children_;
  int handed_ = 0;
};

}  // namespace device
