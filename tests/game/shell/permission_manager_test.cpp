/*
 * Runs the permission sequence against the device layer and checks it through three records: the
 * permission service's list of dialogs shown, the Info and Warning log lines, and the count of
 * running routines. Each test arranges the answers first, then adds the manager and steps frames,
 * since the sequence advances only as frames pass. Dialogs that are held stay open until the test
 * answers them, which exposes the waiting points between steps. The expected order is location,
 * notification channel, camera, then both storage permissions.
 */
#include "game/shell/permission_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device.h"
#include "engine/core/engine.h"
#include "tests/support/layered_fixture.h"

namespace {

using device::PermissionAnswer;
using device::PermissionService;
using engine::LogLevel;

constexpr const char* kLocationLine = "✅ Location permission granted.";
constexpr const char* kChannelLine = "✅ Notification channel registered (Android).";
constexpr const char* kCameraLine = "✅ Camera permission granted.";
constexpr const char* kStorageLine = "✅ Gallery/Storage permissions granted.";

// The order matters: tests compare this whole list with the dialogs shown, so it also states the
// order of asking. The notification channel has no entry because registering it shows no dialog.
const std::vector<std::string> kAllAsked = {
    PermissionService::kFineLocation, PermissionService::kCamera, PermissionService::kReadStorage,
    PermissionService::kWriteStorage};

class PermissionManagerTest : public testing_support::LayeredFixture {
 protected:
  scenes::GameStartupSettings Layers() override { return With(kDevice); }
  PermissionService& Permissions() { return device::Device::Instance().Permissions(); }
  game::PermissionManager& StartManager() {
    return engine::GameObject::Create("Permissions").AddComponent<game::PermissionManager>();
  }
  // Steps that succeed log at Info and refusals at Warning, so this list holds the completed steps
  // in the order they finished.
  std::vector<std::string> Successes() const { return log_.Texts(LogLevel::Info); }
};

TEST_F(PermissionManagerTest, HeldPermissionsRunThroughInThreeFramesWithoutADialog) {
  // Set grants each permission before the manager exists, so every step finds its permission
  // already held and has nothing to ask.
  for (const auto& name : kAllAsked) Permissions().Set(name, PermissionAnswer::Granted);
  StartManager();
  Step(3);
  EXPECT_EQ(Successes(),
            (std::vector<std::string>{kLocationLine, kChannelLine, kCameraLine, kStorageLine}));
  EXPECT_TRUE(Permissions().DialogsShown().empty());
  // The sequence must end rather than keep polling, so no routine may be left once the storage
  // line is logged.
  EXPECT_EQ(engine::Engine::Current().Routines().RunningCount(), 0);

  auto channel = device::Device::Instance().Notifications().Channel("default_channel");
  ASSERT_TRUE(channel.has_value());
  EXPECT_EQ(channel->name, "Default Channel");
  EXPECT_EQ(channel->description, "Generic notifications");
  EXPECT_EQ(channel->importance, 3);
  EXPECT_EQ(device::Device::Instance().Notifications().ScheduledCount(), 0);
}

// The camera is asked only once the location dialog has closed, and both
// storage permissions are asked together after the camera.
TEST_F(PermissionManagerTest, AsksOneStepAtATimeInOrder) {
  // Holding the dialog keeps it open across frames. Without this it would be answered by itself
  // and the wait could not be observed.
  Permissions().HoldDialogs(PermissionService::kFineLocation, true);
  StartManager();
  Step(30);
  EXPECT_EQ(Permissions().DialogsShown(),
            std::vector<std::string>{PermissionService::kFineLocation});
  // After 30 frames with the dialog still open nothing has succeeded and nothing further was
  // asked, so the wait has not timed out into the next step.
  EXPECT_TRUE(Successes().empty());

  ASSERT_TRUE(Permissions().Answer(PermissionService::kFineLocation, PermissionAnswer::Granted));
  // The grant is noticed one frame after the answer. The dialog count stays at 1 here and after
  // the channel step, which shows that the camera has not been asked early.
  Step();
  EXPECT_EQ(Successes(), std::vector<std::string>{kLocationLine});
  EXPECT_EQ(Permissions().DialogsShown().size(), 1u);
  Step();  // the extra frame after the grant, then the channel
  EXPECT_EQ(Successes().back(), kChannelLine);
  EXPECT_EQ(Permissions().DialogsShown().size(), 1u);
  Step();
  // The camera dialog is not held, so it is open for this frame and answered by the next one,
  // where the camera line appears and both storage dialogs open at once.
  EXPECT_EQ(Permissions().OpenDialogs(), std::vector<std::string>{PermissionService::kCamera});
  Step();
  EXPECT_EQ(Successes().back(), kCameraLine);
  EXPECT_EQ(Permissions().OpenDialogs(),
            (std::vector<std::string>{PermissionService::kReadStorage,
                                      PermissionService::kWriteStorage}));
  Step();
  EXPECT_EQ(Successes().back(), kStorageLine);
  EXPECT_EQ(Permissions().DialogsShown(), kAllAsked);
  EXPECT_TRUE(log_.Texts(LogLevel::Warning).empty());
}

// A refused or dismissed permission is logged and the later ones are still
// asked; only the steps whose permissions are held report success.
TEST_F(PermissionManagerTest, ARefusalIsLoggedAndTheSequenceGoesOn) {
  // Each case refuses one permission and lists the steps that should still succeed. The two
  // storage cases expect the same list, because the storage line needs both permissions: refusing
  // either one removes it.
  struct Case {
    const char* refused;
    PermissionAnswer answer;
    std::vector<std::string> successes;
  };
  const Case cases[] = {
      {PermissionService::kFineLocation,
       PermissionAnswer::Denied,
       {kChannelLine, kCameraLine, kStorageLine}},
      {PermissionService::kCamera,
       PermissionAnswer::Dismissed,
       {kLocationLine, kChannelLine, kStorageLine}},
      {PermissionService::kReadStorage,
       PermissionAnswer::Denied,
       {kLocationLine, kChannelLine, kCameraLine}},
      {PermissionService::kWriteStorage,
       PermissionAnswer::Denied,
       {kLocationLine, kChannelLine, kCameraLine}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    // Answers and shown dialogs belong to the open device. Reopening it on a new folder gives each
    // case a clean record; otherwise the exact comparison with kAllAsked would also see dialogs
    // from the previous case.
    device::Device::Close();
    testing_support::TempDir folder("trailhunt-device");
    device::Device::Open(folder.path());
    Permissions().SetPolicy(c.refused, c.answer);
    log_.Clear();
    auto& manager = StartManager();
    Step(10);
    EXPECT_EQ(Successes(), c.successes);
    EXPECT_EQ(log_.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "⚠️ Permission \"" + std::string(c.refused) +
                  "\" not granted: " + std::string(device::PermissionAnswerName(c.answer)) + "."});
    // All four dialogs appear in every case, so a refusal changes only what is logged, not what is
    // asked.
    EXPECT_EQ(Permissions().DialogsShown(), kAllAsked);
    EXPECT_EQ(engine::Engine::Current().Routines().RunningCount(), 0);
    // Destroying takes effect in the following step, so the old manager is gone before the next
    // case starts another.
    engine::Destroy(manager.gameObject());
    Step();
  }
}

TEST_F(PermissionManagerTest, EndsWithItsObject) {
  Permissions().HoldDialogs(PermissionService::kFineLocation, true);
  auto& manager = StartManager();
  Step(2);
  engine::Destroy(manager.gameObject());
  Step();
  // The answer comes after the manager has gone. A routine that outlived its object would now log
  // the location line and ask for the camera, and both checks below would catch it.
  Permissions().Answer(PermissionService::kFineLocation, PermissionAnswer::Granted);
  Step(10);
  EXPECT_TRUE(log_.Texts().empty());
  EXPECT_EQ(Permissions().DialogsShown(),
            std::vector<std::string>{PermissionService::kFineLocation});
}

}  // namespace
