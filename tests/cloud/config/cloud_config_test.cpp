/*
 * Exercises the start-up side of the cloud code: reading or creating a folder's config.json and
 * its Apple test key, the app options derived from it, and the dependency check. The config tests
 * work on temporary folders, so what one creates cannot reach another. The options and the forced
 * dependency answer live in process-wide state instead, which is why the StartUp tests call
 * ProcessState::ResetAll around their checks.
 */
#include "cloud/config/cloud_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cloud/auth/apple_token_signer.h"
#include "cloud/auth/apple_token_verifier.h"
#include "cloud/config/app_options.h"
#include "cloud/config/dependency_check.h"
#include "engine/core/process_state.h"
#include "tests/support/temp_dir.h"

namespace {

using cloud::CloudConfig;
namespace fs = std::filesystem;

// Reads the bytes unchanged, so that contents can be compared exactly. A file that cannot be
// opened gives an empty string instead of an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(CloudConfig, AFolderWithoutConfigGetsADefaultWithAFreshTestKeyKeptOnlyInTheFolder) {
  testing_support::TempDir dir("cloud");
  // Load must come first: it reports the missing config and creates nothing, whereas LoadOrCreate
  // fills the folder.
  EXPECT_EQ(CloudConfig::Load(dir.str()).error().Kind(), "not-found");
  auto created = CloudConfig::LoadOrCreate(dir.str());
  ASSERT_TRUE(created.ok()) << created.error().FullText();
  const auto& config = created.value();
  EXPECT_FALSE(config.project_id.empty());
  EXPECT_FALSE(config.app_id.empty());
  EXPECT_FALSE(config.apple_audience.empty());

  auto key_file = dir.path() / config.apple_test_key_file;
  struct stat info {};
  ASSERT_EQ(::stat(key_file.c_str(), &info), 0);
  // The mask drops the file-type bits of st_mode, leaving the permissions: read and write for the
  // owner, nothing for group and others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_NE(ReadFile(key_file).find("PRIVATE KEY"), std::string::npos);
  EXPECT_EQ(ReadFile(dir.path() / "config.json").find("PRIVATE"), std::string::npos);

  // Loading again keeps the same key; a token signed with the folder's test
  // key passes the verifier built from the folder's config.
  auto again = CloudConfig::LoadOrCreate(dir.str());
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value().ToJson(), config.ToJson());
  auto signer = cloud::AppleTokenSigner::LoadFromCloudFolder(dir.str());
  ASSERT_TRUE(signer.ok()) << signer.error().FullText();
  cloud::AppleTokenClaims claims;
  claims.subject = "s";
  claims.audience = config.apple_audience;
  claims.raw_nonce = "n";
  // Verify is given 1000 as the current time, so a token that expires at 2000 is still valid, and
  // the nonce "n" matches the one signed.
  claims.expires_at = 2000;
  cloud::AppleTokenVerifier verifier(again.value().apple_keys, again.value().apple_audience);
  EXPECT_TRUE(verifier.Verify(signer.value().Sign(claims), "n", 1000).ok());

  // Two folders never share a key.
  testing_support::TempDir other("cloud");
  auto second = CloudConfig::LoadOrCreate(other.str());
  ASSERT_TRUE(second.ok());
  EXPECT_NE(second.value().apple_keys, config.apple_keys);
}

TEST(CloudConfig, ADamagedConfigIsReportedWithItsFileAndField) {
  // A broken text with a phrase that the error message must contain. In the third case "keys" is
  // present but holds an object where a list is expected, so a wrong type is reported like a
  // missing field.
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {"{not json", "not a JSON object"},
      {R"({"appId":"a","apple":{"audience":"x","keys":{"keys":[]}}})", "\"projectId\""},
      {R"({"projectId":"p","appId":"a","apple":{"audience":"x","keys":{"keys":{}}}})",
       "\"apple.keys\""},
      {R"({"projectId":"p","appId":"a"})", "\"apple\""},
  };
  for (const auto& c : cases) {
    testing_support::TempDir dir("cloud");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadOrCreate reads it.
    std::ofstream(dir.path() / "config.json") << c.text;
    auto loaded = CloudConfig::LoadOrCreate(dir.str());
    // Creation is for a folder that has no config; one that is present but unreadable must end in
    // an error, or its ids and keys would be replaced.
    ASSERT_FALSE(loaded.ok()) << c.text;
    EXPECT_EQ(loaded.error().Kind(), "invalid-argument");
    EXPECT_NE(loaded.error().Message().find("config.json"), std::string::npos);
    EXPECT_NE(loaded.error().Message().find(c.field), std::string::npos)
        << loaded.error().Message();
    EXPECT_EQ(ReadFile(dir.path() / "config.json"), c.text);  // never overwritten
  }
}

TEST(CloudConfig, ATestKeyFileOutsideTheFolderIsNotRead) {
  testing_support::TempDir dir("cloud");
  CloudConfig config;
  config.cloud_dir = dir.str();
  // Climbing out with ".." and naming an absolute path are separate cases: joining an absolute
  // path with std::filesystem's / discards the folder on the left.
  config.apple_test_key_file = "../../etc/passwd";
  EXPECT_EQ(config.ReadTestKeyPem().error().Kind(), "invalid-argument");
  config.apple_test_key_file = "/etc/passwd";
  EXPECT_EQ(config.ReadTestKeyPem().error().Kind(), "invalid-argument");
}

TEST(StartUp, DependencyCheckAnswersAvailableUnlessATestSaysOtherwise) {
  // Clears any answer that an earlier test in this process may have forced.
  engine::ProcessState::ResetAll();
  auto check = cloud::DependencyCheck::CheckAndFixDependenciesAsync();
  ASSERT_TRUE(check.IsCompletedSuccessfully());
  EXPECT_EQ(check.Result(), cloud::DependencyStatus::Available);

  cloud::DependencyCheck::AnswerForTests(cloud::DependencyStatus::UnavailableUpdateRequired);
  auto failed = cloud::DependencyCheck::CheckAndFixDependenciesAsync();
  EXPECT_EQ(failed.Result(), cloud::DependencyStatus::UnavailableUpdateRequired);
  EXPECT_EQ(cloud::DependencyCheck::Name(failed.Result()), "UnavailableUpdateRequired");

  // The forced answer lasts until a reset, after which the check reports Available again.
  engine::ProcessState::ResetAll();
  EXPECT_EQ(cloud::DependencyCheck::CheckAndFixDependenciesAsync().Result(),
            cloud::DependencyStatus::Available);
}

TEST(StartUp, AppOptionsCarryTheConfiguredIds) {
  CloudConfig config;
  config.project_id = "hunt-prod";
  config.app_id = "1:42:android:hunt";
  cloud::AppOptions::SetDefault(cloud::AppOptions::FromConfig(config));
  EXPECT_EQ(cloud::AppOptions::Default().project_id, "hunt-prod");
  EXPECT_EQ(cloud::AppOptions::Default().app_id, "1:42:android:hunt");
  // The default options are process state as well, so a reset leaves an empty project id behind.
  engine::ProcessState::ResetAll();
  EXPECT_EQ(cloud::AppOptions::Default().project_id, "");
}

}  // namespace
