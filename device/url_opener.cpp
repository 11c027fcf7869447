/*
 * Records each address and, when a display and an opener are set, starts the opener as a child
 * process. Child ids are kept so that Reap, called on each Open and at destruction, can collect
 * those that have ended.
 */
#include "device/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace device {

UrlOpener::UrlOpener(const DeviceSettings& settings)
    : display_(settings.display), opener_(settings.urlOpener) {}

UrlOpener::~UrlOpener() {
  Reap();
}

bool UrlOpener::IsWebAddress(const std::string& url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t prefix = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
  if (prefix == 0 || url.size() == prefix) return false;
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

void UrlOpener::Open(const std::string& url) {
  opened_.push_back(url);
  Reap();
  if (display_.empty() || opener_.empty()) return;
  if (!IsWebAddress(url)) {
    engine::Debug::LogWarning("Only http and https addresses are handed to the desktop");
    return;
  }
  std::vector<std::string> env;
  // The inherited DISPLAY is left out so that the child gets just the configured one.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  env.push_back("DISPLAY=" + display_);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = opener_, argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, envp.data());
  // posix_spawnp returns its error code directly instead of setting errno.
  if (rc != 0) {
    engine::Debug::LogWarning("Cannot start the desktop opener " + opener_ + ": " +
                              std::strerror(rc));
    return;
  }
  children_.push_back(pid);
  ++handed_;
}

void UrlOpener::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // WNOHANG keeps this from blocking. 0 means still running; a process id (collected) or -1 (no
    // such child) removes the entry.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace device
