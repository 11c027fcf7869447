// The app options the game reads after the start-up check: the cloud
// project's id and the application's id, taken from the cloud folder's
// config. The composition root sets the process-wide default.
#pragma once

#include <string>

#include "cloud/config/cloud_config.h"

namespace cloud {

struct AppOptions {
  std::string project_id;
  std::string app_id;

  static AppOptions FromConfig(const CloudConfig& config);
  // Empty options until SetDefault; reset between tests.
  static AppOptions Default();
  static void SetDefault(AppOptions options);
};

}  // namespace cloud
