#include "engine/core/process_state.h"

#include <map>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::map<std::string, std::function<void()>>& Resets() {
  static std::map<std::string, std::function<void()>> resets;
  return resets;
}
}  // namespace

void ProcessState::Register(const std::string& name, std::function<void()> reset) {
  std::lock_guard lock(g_mutex);
  Resets()[name] = std::move(reset);
}

void ProcessState::ResetAll() {
  std::map<std::string, std::function<void()>> copy;
  {
    std::lock_guard lock(g_mutex);
    copy = Resets();
  }
  for (auto& [name, reset] : copy) reset();
}

}  // namespace engine
