// The cloud folder's config.json: the project id and app id (the app
// options), and what the sign-in service trusts for Apple tokens (the
// audience and a JWK set). LoadOrCreate writes a default config into a
// folder that has none, with a freshly generated test key whose private
// half goes only into the folder's key file (mode 0600).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace cloud {

class CloudConfig {
 public:
  static constexpr const char* kFileName = "config.json";

  std::string cloud_dir;
  std::string project_id;
  std::string app_id;
  std::string apple_audience;
  nlohmann::json apple_keys = nlohmann::json::object();  // a JWK set: {"keys": [...]}
  std::string apple_test_key_id;                         // empty when the folder has no test key
  std::string apple_test_key_file;                       // relative to the cloud folder

  // "not-found" without a config; "invalid-argument" naming the file and the
  // field for a damaged one.
  static engine::Result<CloudConfig> Load(const std::string& cloud_dir);
  static engine::Result<CloudConfig> LoadOrCreate(const std::string& cloud_dir);

  nlohmann::json ToJson() const;
  engine::Status Save() const;
  engine::Result<std::string> ReadTestKeyPem() const;
  // The host of the project's links: "<project id>.trailhunt.local".
  std::string Host() const { return project_id + ".trailhunt.local"; }
};

}  // namespace cloud
