#include "scenes/game_startup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cloud/cloud_services.h"
#include "device/device.h"
#include "device/preferences.h"
#include "engine/assets/content_folder.h"
#include "engine/core/scene_manager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using scenes::GameStartup;
using scenes::GameStartupSettings;

class GameStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetProcessState();
    engine::Debug::SetStderrEnabled(false);
  }
  void TearDown() override { testing_support::ResetProcessState(); }

  device::DeviceLayerSettings Phone() const {
    device::DeviceLayerSettings phone;
    phone.folder = device_.path();
    return phone;
  }

  testing_support::TempDir device_{"trailhunt-device"};
  testing_support::TempDir cloud_{"trailhunt-cloud"};
  engine::LogCapture log_;
};

// The layers the settings name open, and only those; they close with the
// start-up, the preferences saved on the way.
TEST_F(GameStartupTest, OpensTheLayersItIsGivenAndClosesThem) {
  {
    GameStartupSettings s;
    s.device = Phone();
    s.cloud = scenes::CloudFolders{cloud_.str(), device_.str()};
    GameStartup startup(s);
    ASSERT_TRUE(startup.Open().ok());
    EXPECT_TRUE(device::Device::IsOpen());
    EXPECT_TRUE(cloud::CloudServices::IsOpen());
    EXPECT_TRUE(device::Preferences::Current().file().empty()) << "no preferences were asked for";
    EXPECT_TRUE(startup.content_report().issues.empty());
  }
  EXPECT_FALSE(device::Device::IsOpen());
  EXPECT_FALSE(cloud::CloudServices::IsOpen());

  {
    GameStartupSettings s;
    s.preferences = device_.path();
    GameStartup startup(s);
    ASSERT_TRUE(startup.Open().ok());
    EXPECT_FALSE(device::Device::IsOpen());
    device::Preferences::Current().SetString("loginMail", "amal@example.com");
  }
  device::Preferences stored(device_.path() / device::Preferences::kFileName);
  EXPECT_EQ(stored.GetString("loginMail"), "amal@example.com");
}

// The whole program, as the host opens it: scene 0 comes at the end of the
// first frame, with the game's content loaded and clean.
TEST_F(GameStartupTest, TheProgramsLayersOpenTheFirstScene) {
  const auto content = testing_support::SourceDir() / "content";
  GameStartupSettings s;
  s.device = Phone();
  s.preferences = device_.path();
  s.cloud = scenes::CloudFolders{cloud_.str(), device_.str()};
  s.content = content;
  s.maps = maps::MapServiceSettings{};
  s.maps->gazetteer_file = content / "gazetteer.json";
  s.scenes = true;
  GameStartup startup(s);
  const engine::Status opened = startup.Open();
  ASSERT_TRUE(opened.ok()) << opened.error().FullText();
  EXPECT_FALSE(startup.content_report().HasErrors());
  EXPECT_EQ(engine::ContentFolder::Root(), content);
  startup.engine().Step(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SignIn");
}

// Content faults are logged and handed back, and the run still starts: what
// a fault means is the caller's to decide.
TEST_F(GameStartupTest, TheContentReportComesBack) {
  GameStartupSettings s;
  s.content = testing_support::SourceDir() / "tests/fixtures/game_content/broken";
  GameStartup startup(s);
  ASSERT_TRUE(startup.Open().ok());
  ASSERT_TRUE(startup.content_report().HasErrors());
  EXPECT_TRUE(log_.ContainsSubstring("Content error: "));
}

// A cloud folder that cannot be opened stops the start-up with the folder
// named, and the device opened before it is closed again.
TEST_F(GameStartupTest, ACloudThatCannotOpenClosesTheDeviceAgain) {
  const auto file = cloud_.path() / "not-a-folder";
  std::ofstream(file) << "x";
  GameStartupSettings s;
  s.device = Phone();
  s.cloud = scenes::CloudFolders{file.string(), device_.str()};
  GameStartup startup(s);
  const engine::Status opened = startup.Open();
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.Message().rfind("cannot open the cloud folder " + file.string() + ": ", 0), 0u)
      << opened.Message();
  EXPECT_FALSE(device::Device::IsOpen());
  EXPECT_FALSE(startup.IsOpen());
}

TEST_F(GameStartupTest, AnUnknownCultureOpensNothing) {
  GameStartupSettings s;
  s.device = Phone();
  s.device->culture = "not a culture!";
  GameStartup startup(s);
  EXPECT_EQ(startup.Open().Message(), "\"not a culture!\" is not a culture name");
  EXPECT_FALSE(device::Device::IsOpen());
}

}  // namespace
