// The hosted services of one cloud folder, opened together: the document
// database (with its server-side triggers, and requests running as the
// signed-in user), sign-in and file storage. The program opens them once at
// start; the game reaches each through its DefaultInstance. The device
// folder keeps the sign-in session token.
#pragma once

#include <string>

#include "engine/core/result.h"
#include "engine/core/startup_layer.h"

namespace cloud {

class CloudServices {
 public:
  // On failure nothing stays open.
  static engine::Status Open(const std::string& cloud_dir, const std::string& device_dir);
  static void Close();
  static bool IsOpen();
  // The services as a start-up layer; a failure to open says which folder.
  static engine::StartupLayer Layer(std::string cloud_dir, std::string device_dir);
};

}  // namespace cloud
