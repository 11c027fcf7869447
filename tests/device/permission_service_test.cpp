/*
 * Checks how permission requests are answered, through a policy, a dialog held open by the test,
 * or an answer that is already known. A request returns a task, and stepping a frame completes it
 * unless its dialog is held. Answers are stored in the device folder, so several tests close the
 * device and open it again to read them back. Warnings captured by the fixture show the refused
 * and damaged cases.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/device/device_fixture.h"

namespace {

using device::PermissionAnswer;
using device::PermissionService;

struct Policy {
  const char* name;
  // Permissions missing from this map fall back to being granted, as the first two cases show.
  std::map<std::string, PermissionAnswer> settings;
  PermissionAnswer expected;
};

class PermissionPolicyTest : public DeviceTest, public ::testing::WithParamInterface<Policy> {};
using PermissionTest = DeviceTest;

// A request is answered by the policy at the start of the next frame, not
// before, and the answer outlives the device.
TEST_P(PermissionPolicyTest, AnswersAtTheNextFrameAndKeepsTheAnswer) {
  device::DeviceSettings settings;
  settings.permissionAnswers = GetParam().settings;
  auto& permissions = Open(settings).Permissions();
  auto task = permissions.Request(PermissionService::kCamera);
  EXPECT_EQ(permissions.OpenDialogs(), std::vector<std::string>{PermissionService::kCamera});
  // Running the main thread's queue is not enough to answer; the frame step below is what does it.
  engine::MainThread::Drain();
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_FALSE(permissions.Has(PermissionService::kCamera));

  Step();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result(), GetParam().expected);
  bool granted = GetParam().expected == PermissionAnswer::Granted;
  EXPECT_EQ(permissions.Has(PermissionService::kCamera), granted);
  EXPECT_TRUE(permissions.OpenDialogs().empty());

  device::Device::Close();
  // Opened without the case's settings, so the policy is back to granting. In the "Denies" case a
  // Denied here can come just from the stored answer.
  auto& reopened = Open().Permissions();
  EXPECT_EQ(reopened.Has(PermissionService::kCamera), granted);
  EXPECT_EQ(reopened.LastAnswer(PermissionService::kCamera), GetParam().expected);
  // The default grant applies to requests: a permission nobody asked for is not held.
  EXPECT_FALSE(reopened.Has(PermissionService::kFineLocation));
}

INSTANTIATE_TEST_SUITE_P(
    Policies, PermissionPolicyTest,
    ::testing::Values(Policy{"GrantsByDefault", {}, PermissionAnswer::Granted},
                      Policy{"OthersListed",
                             {{PermissionService::kFineLocation, PermissionAnswer::Denied}},
                             PermissionAnswer::Granted},
                      Policy{"Denies",
                             {{PermissionService::kCamera, PermissionAnswer::Denied}},
                             PermissionAnswer::Denied},
                      Policy{"Dismissed",
                             {{PermissionService::kCamera, PermissionAnswer::Dismissed}},
                             PermissionAnswer::Dismissed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PermissionTest, AHeldDialogWaitsForTheScenario) {
  auto& permissions = Open().Permissions();
  permissions.HoldDialogs(PermissionService::kFineLocation, true);
  auto location = permissions.Request(PermissionService::kFineLocation);
  // Asked while the first dialog is open, this request joins it and gets its own task with the
  // same answer.
  auto again = permissions.Request(PermissionService::kFineLocation);
  auto camera = permissions.Request(PermissionService::kCamera);
  Steps(10);
  EXPECT_TRUE(camera.IsCompletedSuccessfully()) << "only the held permission waits";
  EXPECT_FALSE(location.IsCompleted());
  EXPECT_EQ(permissions.OpenDialogs(), std::vector<std::string>{PermissionService::kFineLocation});
  // Three requests, two dialogs: one for the location pair and one for the camera.
  EXPECT_EQ(permissions.DialogsShown().size(), 2u) << "a second request shares the open dialog";

  EXPECT_TRUE(permissions.Answer(PermissionService::kFineLocation, PermissionAnswer::Denied));
  // The first answer closed the dialog, so there is nothing left to answer, and the Grant does not
  // replace the Denied.
  EXPECT_FALSE(permissions.Answer(PermissionService::kFineLocation, PermissionAnswer::Granted));
  // No step comes in between: Answer completes the waiting tasks at once, unlike the policy, which
  // waits for a frame.
  ASSERT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_EQ(location.Result(), PermissionAnswer::Denied);
  EXPECT_FALSE(permissions.Has(PermissionService::kFineLocation));
}

TEST_F(PermissionTest, HoldingEveryPermissionAndReleasingTheHold) {
  auto& permissions = Open().Permissions();
  permissions.HoldDialogs("", true);
  auto task = permissions.Request(PermissionService::kReadStorage);
  Steps(3);
  EXPECT_FALSE(task.IsCompleted());
  // Changed after the request was made. Since the default would grant, the Denied result proves
  // that the policy is read when the dialog is answered, not when it opens.
  permissions.SetPolicy(PermissionService::kReadStorage, PermissionAnswer::Denied);
  permissions.HoldDialogs("", false);
  Step();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result(), PermissionAnswer::Denied);
}

TEST_F(PermissionTest, AHeldPermissionIsAnsweredWithoutADialog) {
  auto& permissions = Open().Permissions();
  permissions.Set(PermissionService::kPostNotifications, PermissionAnswer::Granted);
  auto task = permissions.Request(PermissionService::kPostNotifications);
  EXPECT_TRUE(permissions.OpenDialogs().empty());
  // Even a known answer is read after a frame, so callers see the same timing with or without a
  // dialog.
  Step();
  EXPECT_EQ(task.Result(), PermissionAnswer::Granted);
  EXPECT_TRUE(permissions.DialogsShown().empty());
}

TEST_F(PermissionTest, AnUndeclaredPermissionIsDenied) {
  auto& permissions = Open().Permissions();
  auto task = permissions.Request("android.permission.READ_CONTACTS");
  Step();
  // The default policy would grant this, so being undeclared outranks the policy.
  EXPECT_EQ(task.Result(), PermissionAnswer::Denied);
  EXPECT_TRUE(permissions.DialogsShown().empty());
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Permission not declared by the app: "
                                                 "android.permission.READ_CONTACTS"});
}

TEST_F(PermissionTest, ADamagedFileIsReportedAndTakenAsEmpty) {
  // Written before Open, because the service reads its file as the device opens. The JSON stops
  // after the colon, leaving a key without a value.
  std::ofstream(dir.path() / "permissions.json") << "{\"android.permission.CAMERA\": ";
  auto& permissions = Open().Permissions();
  EXPECT_FALSE(permissions.Has(PermissionService::kCamera));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_TRUE(Warnings()[0].starts_with("Damaged permissions file ")) << Warnings()[0];
  permissions.Request(PermissionService::kCamera);
  Step();
  // Closing and reopening proves that the grant reached the disk in a file that parses again.
  device::Device::Close();
  EXPECT_TRUE(Open().Permissions().Has(PermissionService::kCamera)) << "rewritten whole";
}

}  // namespace
