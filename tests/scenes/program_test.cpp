// The trailhunt program run as a child process: exit codes, its output, and
// a restart that really starts a new process on the same folders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cloud/auth/auth.h"
#include "cloud/cloud_services.h"
#include "cloud/documents/documents.h"
#include "device/preferences.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

struct ProgramRun {
  int code = -1;
  std::string output;
};

// Arguments are test-made and shell-quoted.
ProgramRun Trailhunt(const std::vector<std::string>& args) {
  std::string command = std::string("'") + TRAILHUNT_BINARY + "'";
  for (const auto& a : args) command += " '" + a + "'";
  command += " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), n);
  int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Write(const testing_support::TempDir& dir, const std::string& name,
                  const std::string& text) {
  std::string path = (dir.path() / name).string();
  std::ofstream(path) << text;
  return path;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class Program : public ::testing::Test {
 protected:
  std::vector<std::string> Folders() {
    return {"--cloud", cloud_.str(), "--device", device_.str()};
  }

  testing_support::TempDir files_{"trailhunt-scenarios"};
  testing_support::TempDir cloud_{"trailhunt-cloud"};
  testing_support::TempDir device_{"trailhunt-device"};
};

TEST_F(Program, ExitCodesSayPassedFailedOrBadInput) {
  std::string passes = Write(files_, "passes.json", R"({"name": "ok", "steps": [
      {"kind": "wait_for", "scene": "SignIn"}, {"kind": "wait", "seconds": 0.5}]})");
  std::string fails = Write(files_, "fails.json", R"({"name": "no", "steps": [
      {"kind": "wait", "seconds": 0.1}, {"kind": "wait_for", "scene": "Game", "timeout": 0.2}]})");
  std::string broken = Write(files_, "broken.json", R"({"name": "x", "steps": [
      {"kind": "wait", "seconds": 1}, {"kind": "wait"}]})");
  auto with_folders = [&](std::vector<std::string> args) {
    for (auto& f : Folders()) args.push_back(f);
    return args;
  };

  ProgramRun ok = Trailhunt(with_folders({"play", passes}));
  EXPECT_EQ(ok.code, 0) << ok.output;
  EXPECT_NE(ok.output.find("Scenario \"ok\" passed"), std::string::npos) << ok.output;

  ProgramRun failed = Trailhunt(with_folders({"play", fails}));
  EXPECT_EQ(failed.code, 1) << failed.output;
  EXPECT_NE(
      failed.output.find("step 2 (wait_for): expected the scene \"Game\" active within 0.20 s, "
                         "found the scene \"SignIn\""),
      std::string::npos)
      << failed.output;

  struct Bad {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Bad> bad = {
      {{"play", broken}, "step 2 (wait): missing \"seconds\""},
      {{"play", (files_.path() / "missing.json").string()}, "missing.json: cannot be read"},
      {{"play", passes, "--screen", "0x10"}, "--screen must be WxH"},
      {{"play", passes, "--culture", "not a culture!"}, "is not a culture name"},
      {{"play", passes, "--seed", "minus"}, "--seed"},
      {{"play", passes, "--warp"}, "--warp"},
      {{"dance"}, "subcommand"},
      {{"cloud", "get", "users", "--cloud", cloud_.str()}, "is not a document path"},
  };
  for (const auto& b : bad) {
    ProgramRun r = Trailhunt(b.args[0] == "play" ? with_folders(b.args) : b.args);
    EXPECT_EQ(r.code, 2) << b.args[0] << " " << r.output;
    EXPECT_NE(r.output.find(b.says), std::string::npos) << r.output;
  }
}

TEST_F(Program, ARestartIsANewProcessOnTheSameFolders) {
  {
    device::Preferences prefs(device_.path() / device::Preferences::kFileName);
    prefs.SetString("probe", "kept");
    ASSERT_TRUE(prefs.Save());
  }
  std::string scenario = Write(files_, "restart.json", R"({"name": "again", "steps": [
      {"kind": "wait", "seconds": 0.5}, {"kind": "restart"}, {"kind": "wait", "seconds": 0.25},
      {"kind": "restart"}, {"kind": "wait_for", "scene": "SignIn"},
      {"kind": "screenshot", "file": "after.png"}]})");
  std::vector<std::string> args = {"play", scenario,    "--screen", "270x480",       "--seed",
                                   "7",    "--culture", "fr-FR",    "--screenshots", files_.str()};
  for (auto& f : Folders()) args.push_back(f);
  ProgramRun first = Trailhunt(args);
  ASSERT_EQ(first.code, 0) << first.output;
  std::string config = ReadAll(cloud_.path() / "config.json");
  EXPECT_FALSE(config.empty());

  // Three processes, each opening the same folders.
  EXPECT_EQ(Count(first.output, "Device folder: " + device_.str()), 3) << first.output;
  EXPECT_EQ(Count(first.output, "Cloud folder: " + cloud_.str()), 3) << first.output;
  EXPECT_NE(first.output.find("continuing at step 3"), std::string::npos);
  EXPECT_NE(first.output.find("continuing at step 5"), std::string::npos);
  // Game time starts again in each new process: fresh class-level state.
  EXPECT_NE(first.output.find("step 3 (wait) passed at 0.2"), std::string::npos) << first.output;

  // The preferences and the cloud (its key, its config) are the same player's.
  device::Preferences prefs(device_.path() / device::Preferences::kFileName);
  EXPECT_EQ(prefs.GetString("probe"), "kept");
  EXPECT_EQ(ReadAll(cloud_.path() / "config.json"), config);
  // The run's own options went along: the last process drew a 270x480 screen.
  std::string png = ReadAll(files_.path() / "after.png");
  ASSERT_GT(png.size(), 24u);
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 270);
  EXPECT_EQ(be32(20), 480);
}

TEST_F(Program, TheCommandsInspectAndContinueAnEarlierRun) {
  // An earlier run signed a player up and wrote a document.
  {
    testing_support::ResetProcessState();
    engine::MainThread::SetMainThreadToCurrent();
    engine::Debug::SetStderrEnabled(false);
    ASSERT_TRUE(cloud::CloudServices::Open(cloud_.str(), device_.str()).ok());
    auto* auth = cloud::Auth::DefaultInstance();
    auto user = auth->CreateUserWithEmailAndPassword("sara@example.com", "secret-1");
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return user.IsCompleted(); }, 20000));
    auto mail = auth->SendEmailVerification();
    auto doc =
        cloud::Documents::DefaultInstance()
            .AsServer()
            .Document("users/" + user.Result().user_id)
            .SetAsync(
                {{"UserName", "Sara"}, {"level", 3}, {"since", cloud::Timestamp{1798797600, 5}}});
    ASSERT_TRUE(testing_support::PumpMainThreadUntil(
        [&] { return mail.IsCompleted() && doc.IsCompleted(); }, 20000));
    cloud::CloudServices::Close();
    testing_support::ResetProcessState();

    ProgramRun got =
        Trailhunt({"cloud", "get", "users/" + user.Result().user_id, "--cloud", cloud_.str()});
    EXPECT_EQ(got.code, 0) << got.output;
    EXPECT_EQ(
        nlohmann::json::parse(got.output),
        nlohmann::json(
            {{"UserName", "Sara"}, {"level", 3}, {"since", "2027-01-01T10:00:00.000000005Z"}}));
    ProgramRun missing = Trailhunt({"cloud", "get", "users/nobody", "--cloud", cloud_.str()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("no document at users/nobody"), std::string::npos);
  }

  ProgramRun list = Trailhunt({"mail", "--cloud", cloud_.str()});
  EXPECT_EQ(list.code, 0);
  EXPECT_NE(list.output.find("to sara@example.com: "), std::string::npos) << list.output;
  // The link is a credential: listed, never shown.
  EXPECT_EQ(list.output.find("https://"), std::string::npos) << list.output;

  ProgramRun follow = Trailhunt({"mail", "--cloud", cloud_.str(), "--follow", "sara@example.com"});
  EXPECT_EQ(follow.code, 0) << follow.output;
  EXPECT_NE(follow.output.find("Verified sara@example.com"), std::string::npos) << follow.output;
  ProgramRun again = Trailhunt({"mail", "--cloud", cloud_.str(), "--follow", "sara@example.com"});
  EXPECT_EQ(again.code, 1) << again.output;
  ProgramRun nobody = Trailhunt({"mail", "--cloud", cloud_.str(), "--follow", "a@example.com"});
  EXPECT_EQ(nobody.code, 1);
  EXPECT_NE(nobody.output.find("no verification mail to a@example.com"), std::string::npos);

  ProgramRun sms = Trailhunt({"sms", "--cloud", cloud_.str()});
  EXPECT_EQ(sms.code, 0);
  EXPECT_NE(sms.output.find("No SMS"), std::string::npos);
}

TEST_F(Program, HelpDocumentsEveryOption) {
  ProgramRun help = Trailhunt({"play", "--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* option :
       {"--cloud", "--device", "--screenshots", "--realtime", "--seed", "--culture", "--screen"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  EXPECT_EQ(help.output.find("--continue-at"), std::string::npos);
  ProgramRun top = Trailhunt({"--help"});
  for (const char* command : {"play", "mail", "sms", "cloud"})
    EXPECT_NE(top.output.find(command), std::string::npos) << command;
}

}  // namespace
