/*
 * Loading checks config.json field by field and stops at the first bad one, so callers get a
 * complete CloudConfig or an error. LoadOrCreate tries Load first and builds a default only on
 * kNotFound; a damaged file comes back as an error and is left as it is. ToJson writes the same
 * keys that Load reads, so a field added to one must be added to the other. Disk paths start from
 * cloud_dir, which comes from the caller and is not stored in the JSON.
 */
#include "cloud/config/cloud_config.h"

#include <filesystem>

#include "cloud/auth/apple_token_signer.h"
#include "cloud/config/file_io.h"
#include "cloud/config/secrets.h"

namespace cloud {
namespace {

engine::Result<CloudConfig> Damaged(const std::filesystem::path& file, const std::string& field) {
  return engine::Result<CloudConfig>::Fail(
      engine::ErrorKind::kInvalidArgument,
      file.string() + ": field \"" + field + "\" is missing or wrong");
}

}  // namespace

engine::Result<CloudConfig> CloudConfig::Load(const std::string& cloud_dir) {
  auto file = std::filesystem::path(cloud_dir) / kFileName;
  auto text = FileIo::ReadAll(file);
  // The error is passed on unchanged because LoadOrCreate looks for kNotFound in it.
  if (!text.ok()) return text.error();
  // With exceptions off, bad syntax yields a discarded value; text such as [] parses but is
  // refused for not being an object.
  auto json = nlohmann::json::parse(text.value(), nullptr, false);
  if (json.is_discarded() || !json.is_object())
    return engine::Result<CloudConfig>::Fail(engine::ErrorKind::kInvalidArgument,
                                             file.string() + ": not a JSON object");

  CloudConfig config;
  config.cloud_dir = cloud_dir;
  // Leaves out untouched on failure and accepts an empty string, which is why projectId gets its
  // own empty test.
  auto text_field = [&](const nlohmann::json& obj, const char* name, std::string& out) {
    if (!obj.contains(name) || !obj[name].is_string()) return false;
    out = obj[name].get<std::string>();
    return true;
  };
  if (!text_field(json, "projectId", config.project_id) || config.project_id.empty())
    return Damaged(file, "projectId");
  if (!text_field(json, "appId", config.app_id)) return Damaged(file, "appId");
  if (!json.contains("apple") || !json["apple"].is_object()) return Damaged(file, "apple");
  const auto& apple = json["apple"];
  if (!text_field(apple, "audience", config.apple_audience)) return Damaged(file, "apple.audience");
  // The tests run from the outside in: operator[] on a const object needs the key to exist, so
  // contains must come first.
  if (!apple.contains("keys") || !apple["keys"].is_object() || !apple["keys"].contains("keys") ||
      !apple["keys"]["keys"].is_array())
    return Damaged(file, "apple.keys");
  config.apple_keys = apple["keys"];
  if (apple.contains("testKey")) {
    const auto& key = apple["testKey"];
    if (!key.is_object() || !text_field(key, "kid", config.apple_test_key_id) ||
        !text_field(key, "file", config.apple_test_key_file))
      return Damaged(file, "apple.testKey");
  }
  return config;
}

engine::Result<CloudConfig> CloudConfig::LoadOrCreate(const std::string& cloud_dir) {
  auto loaded = Load(cloud_dir);
  if (loaded.ok() || !loaded.error().Is(engine::ErrorKind::kNotFound)) return loaded;

  CloudConfig config;
  config.cloud_dir = cloud_dir;
  config.project_id = "trailhunt-local";
  config.app_id = "1:000000000000:android:trailhunt";
  config.apple_audience = "com.trailhunt.game";
  config.apple_test_key_id = Secrets::RandomId(10);
  config.apple_test_key_file = "keys/apple-test-key.pem";
  auto signer = AppleTokenSigner::Generate(config.apple_test_key_id);
  if (!signer.ok()) return signer.error();
  // The key file goes first, so a saved config does not name a key that failed to be written. If
  // Save then fails there is still no config.json, and the next call starts again with a new key.
  auto written = FileIo::WriteAtomic(std::filesystem::path(cloud_dir) / config.apple_test_key_file,
                                     signer.value().PrivatePem(), 0600);
  if (!written.ok()) return written.error();
  config.apple_keys = {{"keys", nlohmann::json::array({signer.value().PublicJwk()})}};
  auto saved = config.Save();
  if (!saved.ok()) return saved.error();
  return config;
}

nlohmann::json CloudConfig::ToJson() const {
  nlohmann::json apple = {{"audience", apple_audience}, {"keys", apple_keys}};
  if (!apple_test_key_id.empty())
    apple["testKey"] = {{"kid", apple_test_key_id}, {"file", apple_test_key_file}};
  return {{"projectId", project_id}, {"appId", app_id}, {"apple", apple}};
}

engine::Status CloudConfig::Save() const {
  return FileIo::WriteAtomic(std::filesystem::path(cloud_dir) / kFileName, ToJson().dump(2) + "\n");
}

engine::Result<std::string> CloudConfig::ReadTestKeyPem() const {
  if (apple_test_key_file.empty())
    return engine::Result<std::string>::Fail(engine::ErrorKind::kNotFound,
                                             "the cloud folder has no test key");
  auto relative = std::filesystem::path(apple_test_key_file);
  // Normalising resolves the dots in the text first: keys/../../a.pem becomes ../a.pem and is
  // refused, while keys/../a.pem becomes a.pem and passes.
  if (relative.is_absolute() || relative.lexically_normal().string().starts_with(".."))
    return engine::Result<std::string>::Fail(engine::ErrorKind::kInvalidArgument,
                                             "the test key file leaves the cloud folder");
  return FileIo::ReadAll(std::filesystem::path(cloud_dir) / relative);
}

}  // namespace cloud
