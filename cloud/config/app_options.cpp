#include "cloud/config/app_options.h"

#include <mutex>

#include "engine/core/process_state.h"

namespace cloud {
namespace {

std::mutex g_mutex;
AppOptions g_default;

}  // namespace

AppOptions AppOptions::FromConfig(const CloudConfig& config) {
  return {config.project_id, config.app_id};
}

AppOptions AppOptions::Default() {
  std::lock_guard lock(g_mutex);
  return g_default;
}

void AppOptions::SetDefault(AppOptions options) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    engine::ProcessState::Register("cloud::AppOptions", [] {
      std::lock_guard lock(g_mutex);
      g_default = {};
    });
  });
  std::lock_guard lock(g_mutex);
  g_default = std::move(options);
}

}  // namespace cloud
