// The trailhunt program run as a child process: exit codes, its output, and
// a restart that really starts a new process on the same folders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/scenario.h"
#include "cloud/auth/auth.h"
#include "cloud/documents/documents.h"
#include "device/preferences.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "scenes/game_startup.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// What a finished command left behind: its exit code and everything it wrote, with standard output
// and standard error mixed in the order they reached the pipe.
struct ProgramRun {
  // Stays -1 when the command could not be started, and is set to -1 when it did not exit
  // normally. The tests expect 0, 1 or 2, so neither case can pass for a real result.
  int code = -1;
  std::string output;
};

// A shell command started with its output and errors on one pipe.
FILE* Start(const std::string& command) {
  // The redirection is added to the end of the line, so in a line such as "cd X && script" it
  // applies to the script, whose output is what the tests read. A null result from popen is left
  // for Finish to handle.
  return popen((command + " 2>&1").c_str(), "r");
}

// Everything the command printed, once it has ended, and how it ended.
ProgramRun Finish(FILE* pipe) {
  // Takes over the pipe and closes it, so a pipe must be given to this function once.
  ProgramRun run;
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  // Reading goes on until end of file before the pipe is closed. Closing first would cut off a
  // child that is still writing, and merely waiting would block one whose output fills the pipe.
  // The length goes to append so that a short read or a zero byte is kept as it came.
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), n);
  // pclose waits for the child and gives a wait status, not an exit code. The code can be taken
  // out of it only after a normal exit, which is why WIFEXITED is asked first.
  int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Arguments are test-made and shell-quoted.
std::string Command(const std::vector<std::string>& args) {
  // Single quotes keep spaces, "$", "!" and double quotes literal, so {"play", "a b.json"} reaches
  // the program as two arguments. An argument must not hold a single quote itself, as that would
  // end the quoting.
  std::string command = std::string("'") + TRAILHUNT_BINARY + "'";
  for (const auto& a : args) command += " '" + a + "'";
  return command;
}

// Blocks until the process has ended, so whatever it wrote to its folders can be checked straight
// after the call.
ProgramRun Trailhunt(const std::vector<std::string>& args) {
  return Finish(Start(Command(args)));
}

// Several runs at once, each its own process.
std::vector<ProgramRun> TrailhuntAll(const std::vector<std::vector<std::string>>& runs) {
  // All processes are started before any output is read; starting and finishing in one loop would
  // run them one after another. Results are collected in starting order, so out[i] belongs to
  // runs[i], and a later process that fills its pipe waits until its turn to be read.
  std::vector<FILE*> pipes;
  for (const auto& args : runs) pipes.push_back(Start(Command(args)));
  std::vector<ProgramRun> out;
  for (FILE* pipe : pipes) out.push_back(Finish(pipe));
  return out;
}

// The text after `start` on its line, or "" when no line has it.
std::string After(const std::string& text, const std::string& start) {
  // Finds the first occurrence anywhere in the text, not just at the start of a line, so a caller
  // that wants one player's line has to include the prefix in `start`.
  size_t at = text.find(start);
  if (at == std::string::npos) return "";
  at += start.size();
  // The count is the distance to the line's end: After("Tag: abc\nx", "Tag: ") starts at 5, finds
  // the newline at 8 and takes 3 characters. Without a newline, npos minus `at` is still larger
  // than what is left, so the rest of the text is returned.
  return text.substr(at, text.find('\n', at) - at);
}

// Puts a file into the folder, replacing one of the same name, and returns its full path, ready to
// be used as a command argument.
std::string Write(const testing_support::TempDir& dir, const std::string& name,
                  const std::string& text) {
  std::string path = (dir.path() / name).string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
  // stream still open at the return could leave the child process reading an incomplete file.
  std::ofstream(path) << text;
  return path;
}

// A file that cannot be opened gives an empty string rather than an error, so callers check that
// the result is not empty or is long enough before relying on it.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search resumes one character after the last match, so overlapping matches count too: "aa"
  // is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// GoogleTest builds a new fixture object for each test, so no test sees another's folders. Within
// one test the folders stay the same, which lets a later process find what an earlier one wrote.
class Program : public ::testing::Test {
 protected:
  // The options that point a run at the fixture's own cloud and device. The tests append them
  // after the scenario and its other options.
  std::vector<std::string> Folders() {
    return {"--cloud", cloud_.str(), "--device", device_.str()};
  }

  // Holds scenario files, screenshots and paths that must stay unmade, apart from the two folders
  // the program itself fills.
  testing_support::TempDir files_{"trailhunt-scenarios"};
  testing_support::TempDir cloud_{"trailhunt-cloud"};
  testing_support::TempDir device_{"trailhunt-device"};
};

// Fixes the meaning of the three exit codes: 0 when the scenario passed, 1 when a step failed
// while playing, 2 when the arguments or the scenario were refused.
TEST_F(Program, ExitCodesSayPassedFailedOrBadInput) {
  std::string passes = Write(files_, "passes.json", R"({"name": "ok", "steps": [
      {"kind": "wait_for", "scene": "SignIn"}, {"kind": "wait", "seconds": 0.5}]})");
  // Step 1 passes and step 2 times out, because the game is still on its first scene. The failure
  // therefore has to name step 2 and the scene really found, with the 0.2 s timeout printed to two
  // decimals.
  std::string fails = Write(files_, "fails.json", R"({"name": "no", "steps": [
      {"kind": "wait", "seconds": 0.1}, {"kind": "wait_for", "scene": "Game", "timeout": 0.2}]})");
  // The first step is valid and the second is not. The expected code is 2 and not 1, so the fault
  // has to be found while reading the scenario rather than on reaching the step.
  std::string broken = Write(files_, "broken.json", R"({"name": "x", "steps": [
      {"kind": "wait", "seconds": 1}, {"kind": "wait"}]})");
  // Takes the list by value, so the folder options are added to a copy and the table of cases
  // stays as written.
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

  // One refused command line and a part of the message that must explain it.
  struct Bad {
    std::vector<std::string> args;
    std::string says;
  };
  // The screen values separate three faults. "0x10" has the right form but a width of 0, "1080"
  // has no "x" at all, and 99999999999 does not fit a 32-bit integer, so it needs its own message
  // instead of a wrapped number.
  const std::vector<Bad> bad = {
      {{"play", broken}, "step 2 (wait): missing \"seconds\""},
      {{"play", (files_.path() / "missing.json").string()}, "missing.json: cannot be read"},
      {{"play", passes, "--screen", "0x10"}, "--screen: each side must be 1 to 16384 pixels"},
      {{"play", passes, "--screen", "1080"}, "--screen must be WxH"},
      {{"play", passes, "--screen", "99999999999x10"},
       "--screen: 99999999999 is too large a number of pixels"},
      {{"play", passes, "--culture", "not a culture!"}, "is not a culture name"},
      {{"play", passes, "--culture", "zz-ZZ"}, "--culture: \"zz-ZZ\" is not a culture name"},
      {{"play", passes, "--seed", "minus"}, "--seed"},
      {{"play", passes, "--warp"}, "--warp"},
      {{"dance"}, "subcommand"},
      {{"cloud", "get", "users", "--cloud", cloud_.str()}, "is not a document path"},
  };
  // The folder options are added just for "play". The "cloud" case brings its own --cloud, and
  // "dance" must fail for the unknown command, not for options that came with it.
  for (const auto& b : bad) {
    ProgramRun r = Trailhunt(b.args[0] == "play" ? with_folders(b.args) : b.args);
    EXPECT_EQ(r.code, 2) << b.args[0] << " " << r.output;
    EXPECT_NE(r.output.find(b.says), std::string::npos) << r.output;
  }
}

// Covers what exit code 2 alone does not show: a refused run leaves no cloud or device folder
// behind. All checks of options and scenario therefore have to come before the folders are opened.
TEST_F(Program, BadInputIsRefusedBeforeAnyFolderIsMade) {
  // An empty list of steps is valid, so in the cases that use this file the fault can lie only in
  // the option beside it.
  std::string passes = Write(files_, "passes.json", R"({"name": "ok", "steps": []})");
  // Fifty thousand nested lists, far past the limit of 32. The program must answer with an
  // ordinary message and exit code, where unbounded recursion over such a value could exhaust the
  // stack.
  std::string deep = Write(files_, "deep.json",
                           R"({"name": "d", "steps": [{"kind": "tap", "object": )" +
                               std::string(50000, '[') + std::string(50000, ']') + "}]}");
  std::string late = Write(files_, "late.json", R"({"name": "l",
      "settings": {"start_time": "9999-12-31T23:59:59Z"}, "steps": []})");
  // 1e308 still fits a double, so the JSON itself is valid and the range check on the latitude has
  // to catch it.
  std::string far = Write(files_, "far.json", R"({"name": "f", "steps": [
      {"kind": "walk_to", "lat": 1e308, "lon": 0}]})");
  // 1e-300 is greater than zero, so a check for a positive speed would accept it and the walk
  // would practically never end. The lower bound of 0.1 km/h rules it out.
  std::string slow = Write(files_, "slow.json", R"({"name": "s", "steps": [
      {"kind": "walk_to", "lat": 1, "lon": 0, "speed_kmh": 1e-300}]})");
  struct Bad {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Bad> bad = {
      {{passes, "--screen", "0x10"}, "--screen: each side must be 1 to 16384 pixels, found 0x10"},
      {{passes, "--screen", "99999999999x10"}, "is too large a number of pixels"},
      {{passes, "--culture", "zz-ZZ"}, "is not a culture name"},
      {{deep}, "deep.json: step 1 (tap): a value nested more than 32 levels deep"},
      {{files_.str()}, files_.str() + ": is a folder, not a scenario file"},
      {{late}, "\"start_time\" must be from 1970-01-01T00:00:00Z to 2200-12-31T23:59:59Z"},
      {{far}, "far.json: step 1 (walk_to): \"lat\" must be from -90 to 90, found 1e+308"},
      {{slow}, "\"speed_kmh\" must be a speed of at least 0.1 km/h, found 1e-300"},
  };
  // These paths are named but not created. All cases share them, so a folder made by one case
  // would also show up in the cases after it.
  const auto cloud = files_.path() / "new-cloud", device = files_.path() / "new-device";
  for (const auto& b : bad) {
    std::vector<std::string> args = {"play"};
    // The line becomes "play", then the case's own arguments, then the two folders, so for the
    // scenario cases the file directly follows the command.
    args.insert(args.end(), b.args.begin(), b.args.end());
    args.insert(args.end(), {"--cloud", cloud.string(), "--device", device.string()});
    ProgramRun r = Trailhunt(args);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(b.says), std::string::npos) << r.output.substr(0, 400);
    // The deep document alone holds a hundred thousand brackets, so this bound fails if a message
    // quotes the faulty value in full.
    EXPECT_LT(r.output.size(), 1000u);
    EXPECT_FALSE(std::filesystem::exists(cloud)) << b.says;
    EXPECT_FALSE(std::filesystem::exists(device)) << b.says;
  }

  // A folder that cannot be made says why not.
  std::string plain = Write(files_, "plain.txt", "not a folder");
  // `plain` is a regular file, so no folder can be made beneath it, and the system's own reason,
  // "Not a directory", has to reach the user. The arguments are valid here; the fault appears only
  // when the folder is made.
  ProgramRun r = Trailhunt({"play", passes, "--cloud", cloud.string(), "--device", plain + "/dev"});
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("cannot make the device folder " + plain + "/dev: Not a directory"),
            std::string::npos)
      << r.output;
}

// Plays one scenario across two restarts and then checks what must carry over (folders, options,
// remembered values, position in the steps) and what must not (game time).
TEST_F(Program, ARestartIsANewProcessOnTheSameFolders) {
  {
    // Saved to disk before the program starts, and the object is gone by the end of the block, so
    // the value read back at the end can only have come from the file.
    device::Preferences prefs(device_.path() / device::Preferences::kFileName);
    prefs.SetString("probe", "kept");
    ASSERT_TRUE(prefs.Save());
  }
  // The raw string needs the delimiter "j" because the pattern contains )" and would otherwise end
  // it early. The pattern is matched against the log line "Firebase services are initialized.", so
  // ${state} becomes "initialized" and the screenshot is named after-initialized.png.
  std::string scenario = Write(files_, "restart.json", R"j({"name": "again", "steps": [
      {"kind": "remember", "name": "state", "from": "log",
       "pattern": "^Firebase services are (\\w+)"},
      {"kind": "restart"}, {"kind": "wait", "seconds": 0.25},
      {"kind": "restart"}, {"kind": "wait_for", "scene": "SignIn"},
      {"kind": "screenshot", "file": "after-${state}.png"}]})j");
  std::vector<std::string> args = {"play", scenario,    "--screen", "270x480",       "--seed",
                                   "7",    "--culture", "fr-FR",    "--screenshots", files_.str()};
  for (auto& f : Folders()) args.push_back(f);
  ProgramRun first = Trailhunt(args);
  // Must stop the test on failure, since the checks below read files that only a completed run has
  // written.
  ASSERT_EQ(first.code, 0) << first.output;
  std::string config = ReadAll(cloud_.path() / "config.json");
  EXPECT_FALSE(config.empty());

  // Three processes, each opening the same folders.
  EXPECT_EQ(Count(first.output, "Device folder: " + device_.str()), 3) << first.output;
  EXPECT_EQ(Count(first.output, "Cloud folder: " + cloud_.str()), 3) << first.output;
  // Steps 2 and 4 are the restarts, so the new processes take up the scenario at steps 3 and 5.
  // Continuing at the restart step itself would loop forever.
  EXPECT_NE(first.output.find("continuing at step 3"), std::string::npos);
  EXPECT_NE(first.output.find("continuing at step 5"), std::string::npos);
  // Game time starts again in each new process: fresh class-level state.
  EXPECT_NE(first.output.find("step 3 (wait) passed at 0.2"), std::string::npos) << first.output;

  // The preferences and the cloud (its key, its config) are the same player's.
  device::Preferences prefs(device_.path() / device::Preferences::kFileName);
  EXPECT_EQ(prefs.GetString("probe"), "kept");
  EXPECT_EQ(ReadAll(cloud_.path() / "config.json"), config);
  // The run's own options went along: the last process drew a 270x480 screen.
  // The value remembered in the first process filled a step of the last.
  std::string png = ReadAll(files_.path() / "after-initialized.png");
  // A PNG starts with an 8-byte signature, then 4 bytes of chunk length and 4 of chunk type, so
  // the width is at byte 16 and the height at byte 20. Both must be present before they are
  // indexed; a missing file reads as empty and stops here.
  ASSERT_GT(png.size(), 24u);
  // PNG numbers are big-endian. The casts matter where char is signed: 480 is stored as 00 00 01
  // E0, and E0 would widen to -32 and spoil the result, while unsigned it gives 256 + 224.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 270);
  EXPECT_EQ(be32(20), 480);
}

// A session inside the test process fills the cloud folder, then separate processes read it
// through the "cloud", "mail" and "sms" commands. The order matters: the mail must be sent before
// it is listed, and listed before it is followed.
TEST_F(Program, TheCommandsInspectAndContinueAnEarlierRun) {
  // An earlier run signed a player up and wrote a document.
  {
    testing_support::ResetProcessState();
    engine::Debug::SetStderrEnabled(false);
    scenes::GameStartupSettings cloud_only;
    // Uses the fixture's cloud folder, the same one that is later given to the commands with
    // --cloud.
    cloud_only.cloud = scenes::CloudFolders{cloud_.str(), device_.str()};
    scenes::GameStartup earlier(cloud_only);
    const engine::Status opened = earlier.Open();
    ASSERT_TRUE(opened.ok()) << opened.error().FullText();
    auto* auth = cloud::Auth::DefaultInstance();
    auto user = auth->CreateUserWithEmailAndPassword("sara@example.com", "secret-1");
    // The result arrives through work run on the main thread, so the test pumps that thread
    // instead of blocking. Creating the user must finish first, because its id is part of the
    // document's path.
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return user.IsCompleted(); }, 20000));
    // The mail and the document do not depend on each other, so both are started and then waited
    // for together.
    auto mail = auth->SendEmailVerification();
    auto doc = cloud::Documents::DefaultInstance()
                   .AsServer()
                   .Document("users/" + user.Result().user_id)
                   .SetAsync({{"UserName", "Sara"},
                              {"level", 3},
                              {"since", cloud::Timestamp{1798797600, 5}},
                              {"motto", std::string("caf\xe9 \xff")}});
    ASSERT_TRUE(testing_support::PumpMainThreadUntil(
        [&] { return mail.IsCompleted() && doc.IsCompleted(); }, 20000));
    // The session is closed before the first command runs, so the child opens a cloud that this
    // process has finished with.
    earlier.Close();
    testing_support::ResetProcessState();

    ProgramRun got =
        Trailhunt({"cloud", "get", "users/" + user.Result().user_id, "--cloud", cloud_.str()});
    EXPECT_EQ(got.code, 0) << got.output;
    // Comparing parsed JSON ignores key order and spacing, but still requires the output to be
    // JSON alone, since a stray log line would make the parse throw. Second 1798797600 with 5
    // nanoseconds prints with all nine decimals, and the two bytes of the motto that are not UTF-8
    // each become U+FFFD.
    EXPECT_EQ(nlohmann::json::parse(got.output),
              nlohmann::json({{"UserName", "Sara"},
                              {"level", 3},
                              {"since", "2027-01-01T10:00:00.000000005Z"},
                              {"motto", "caf\uFFFD \uFFFD"}}));
    ProgramRun missing = Trailhunt({"cloud", "get", "users/nobody", "--cloud", cloud_.str()});
    // A well-formed request for something that does not exist ends with 1; code 2 is kept for
    // requests that are themselves wrong.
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
  // The same command a second time fails, so following the mail has to leave a lasting mark in the
  // cloud folder that another process can see.
  ProgramRun again = Trailhunt({"mail", "--cloud", cloud_.str(), "--follow", "sara@example.com"});
  EXPECT_EQ(again.code, 1) << again.output;
  ProgramRun nobody = Trailhunt({"mail", "--cloud", cloud_.str(), "--follow", "a@example.com"});
  EXPECT_EQ(nobody.code, 1);
  EXPECT_NE(nobody.output.find("no verification mail to a@example.com"), std::string::npos);

  // Nothing to list is a normal answer, so the code is 0, unlike the request for a missing
  // document.
  ProgramRun sms = Trailhunt({"sms", "--cloud", cloud_.str()});
  EXPECT_EQ(sms.code, 0);
  EXPECT_NE(sms.output.find("No SMS"), std::string::npos);

  // A mistyped folder is not a new, empty cloud.
  const std::string nowhere = (files_.path() / "no-such-cloud").string();
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"cloud", "get", "users/u1", "--cloud", nowhere},
           {"mail", "--cloud", nowhere},
           {"mail", "--cloud", nowhere, "--follow", "sara@example.com"},
           {"sms", "--cloud", nowhere}}) {
    ProgramRun r = Trailhunt(args);
    EXPECT_EQ(r.code, 2) << args[0] << ": " << r.output;
    // Compares the whole output, so nothing may be printed besides this one line, whichever
    // command was used.
    EXPECT_EQ(r.output, "trailhunt: no cloud folder at " + nowhere + "\n");
    EXPECT_FALSE(std::filesystem::exists(nowhere));
  }
  // This folder exists but holds no cloud, so the answer is "not there" (1) and not "no folder"
  // (2). Looking must not create a database in it.
  ProgramRun empty = Trailhunt({"cloud", "get", "users/u1", "--cloud", files_.str()});
  EXPECT_EQ(empty.code, 1) << empty.output;
  EXPECT_FALSE(std::filesystem::exists(files_.path() / "documents.sqlite"));
}

TEST_F(Program, TheSeedOfTheRunDecidesTheGamesDraws) {
  // An absolute path, because the scenarios that include this part are written to a temporary
  // folder and not beside it.
  const std::string part =
      (testing_support::SourceDir() / "tests/scenarios/parts/sign_up.json").string();
  // `settings` is spliced in directly before "start_location", so it must be empty or end with its
  // own comma, as in "seed": 7,.
  auto scenario = [&](const std::string& name, const std::string& settings) {
    return Write(files_, name,
                 R"({"name": "seeded", "settings": {)" + settings + R"(
        "start_location": {"lat": 31.6258, "lon": -7.9891}, "start_time": "2027-01-01T10:00:00Z"},
        "steps": [{"kind": "include", "file": ")" +
                     part + R"("}]})");
  };
  std::string seven = scenario("seven.json", R"("seed": 7,)");
  std::string none = scenario("none.json", "");
  // Each run gets its own cloud and device, so nothing stored by one can affect another while they
  // run at the same time.
  testing_support::TempDir c1("trailhunt-cloud"), c2("trailhunt-cloud"), c3("trailhunt-cloud");
  testing_support::TempDir d1("trailhunt-device"), d2("trailhunt-device"), d3("trailhunt-device");
  // The seeds in effect are 7, 8 and 8. The first two runs differ only in the option, the last two
  // only in whether the scenario has a seed of its own.
  auto runs = TrailhuntAll({
      {"play", seven, "--cloud", c1.str(), "--device", d1.str()},
      {"play", seven, "--seed", "8", "--cloud", c2.str(), "--device", d2.str()},
      {"play", none, "--seed", "8", "--cloud", c3.str(), "--device", d3.str()},
  });
  std::vector<std::string> tags;
  for (const auto& run : runs) {
    EXPECT_EQ(run.code, 0) << run.output;
    // A run that logged no tag gives an empty string here, which the length check catches. Without
    // that check, two missing tags would compare as equal.
    tags.push_back(After(run.output, "Tag assigned successfully: "));
    EXPECT_EQ(tags.back().size(), 7u) << run.output;
  }
  // The command line's seed wins over the scenario's, and decides alone.
  EXPECT_NE(tags[0], tags[1]);
  EXPECT_EQ(tags[1], tags[2]);
}

// Two players, each with a separate game process, share one cloud and one numbered list of steps.
// The test checks the order of steps between them, the separation of their folders and output, and
// that a failure of one ends the run for both.
TEST_F(Program, TwoPlayersPlayInLockstepOnOneCloud) {
  // Player b signs up with the address a has already taken, and the refusal proves that both games
  // see the same cloud. The id remembered from a's log is then typed by b after b's restart, so
  // remembered values have to pass between players and into a new process.
  std::string scenario = Write(files_, "two.json", R"({"name": "two phones",
    "players": ["a", "b"],
    "settings": {"start_location": {"lat": 31.6258, "lon": -7.9891},
                 "start_time": "2027-01-01T10:00:00Z"},
    "steps": [
      {"kind": "wait_for", "scene": "SignIn", "player": "a"},
      {"kind": "wait_for", "log": "Firebase services are initialized.", "timeout": 2, "player": "b"},
      {"kind": "type", "object": "SignupEmail", "text": "amal@example.org", "player": "a"},
      {"kind": "type", "object": "SignupPassword", "text": "trail-secret-42", "player": "a"},
      {"kind": "type", "object": "SignupPasswordConfirm", "text": "trail-secret-42", "player": "a"},
      {"kind": "tap", "object": "SignUpButton", "player": "a"},
      {"kind": "wait_for", "text": "SignInMessage", "timeout": 30, "player": "a",
       "equals": "Verification email sent! Please check your inbox."},
      {"kind": "remember", "name": "amal", "from": "log", "player": "a",
       "pattern": "^User created successfully: .*\\((\\w+)\\)$"},
      {"kind": "type", "object": "SignupEmail", "text": "amal@example.org", "player": "b"},
      {"kind": "type", "object": "SignupPassword", "text": "other-secret-7", "player": "b"},
      {"kind": "type", "object": "SignupPasswordConfirm", "text": "other-secret-7", "player": "b"},
      {"kind": "tap", "object": "SignUpButton", "player": "b"},
      {"kind": "wait_for", "timeout": 30, "player": "b",
       "log_contains": "The email address is already in use by another account."},
      {"kind": "restart", "player": "b"},
      {"kind": "wait_for", "scene": "SignIn", "player": "b"},
      {"kind": "type", "object": "SignupEmail", "text": "${amal}", "player": "b"},
      {"kind": "expect_text", "object": "SignupEmail", "text": "${amal}", "player": "b"},
      {"kind": "screenshot", "file": "b.png", "player": "b"}]})");
  ProgramRun run = Trailhunt({"play", scenario, "--cloud", cloud_.str(), "--device", device_.str(),
                              "--screenshots", files_.str() + "/shots"});
  ASSERT_EQ(run.code, 0) << run.output;
  // Each phone its own device folder, both on the one cloud; b's twice,
  // for its restart.
  for (const char* p : {"a", "b"}) {
    std::string prefix = std::string("[") + p + "] ";
    // The newline at the end of the searched text makes the path match in full, so a longer path
    // that merely starts the same is not counted.
    EXPECT_EQ(Count(run.output, prefix + "Cloud folder: " + cloud_.str() + "\n"),
              p[0] == 'a' ? 1 : 2)
        << run.output;
    EXPECT_NE(run.output.find(prefix + "Device folder: " + device_.str() + "/" + p + "\n"),
              std::string::npos);
  }
  EXPECT_NE(run.output.find("[b] Restarting the app"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(files_.path() / "shots/b/b.png"));
  // Every line is a phone's, with its prefix, or the conductor's own.
  std::istringstream lines(run.output);
  // Goes through the output line by line, so the later lines of a log message that spans several
  // need the prefix as well.
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.starts_with("[a] ") || line.starts_with("[b] ") ||
                line.starts_with("Scenario \"two phones\""))
        << line;
  EXPECT_NE(run.output.find("Scenario \"two phones\" passed"), std::string::npos);
  // b's game ran on while a signed up: its next step came after a's.
  auto passed_at = [&](const std::string& step) {
    // A step that never passed leaves After with an empty string, on which stod throws and fails
    // the test. Text after the number on the same line is ignored.
    return std::stod(After(run.output, step + " passed at "));
  };
  // Steps are numbered through the whole scenario whoever plays them: step 8 is a's last, step 9
  // b's first after a signed up, and step 15 follows b's restart at step 14.
  double signed_up = passed_at("[a] step 8 (remember, player a)");
  EXPECT_GT(signed_up, 0.5);
  EXPECT_GT(passed_at("[b] step 9 (type, player b)"), signed_up);
  // The restart sets b's game time back, so this value is small although the step comes long after
  // step 9.
  EXPECT_LT(passed_at("[b] step 15 (wait_for, player b)"), 1) << "b's fresh process";

  // Step 2 fails for b while a still has step 3 to play. The run must end there, so step 3 may not
  // appear in the output at all.
  std::string fails = Write(files_, "fails.json", R"({"name": "b fails", "players": ["a", "b"],
    "steps": [{"kind": "wait", "seconds": 0.1, "player": "a"},
              {"kind": "wait_for", "scene": "Game", "timeout": 0.2, "player": "b"},
              {"kind": "wait", "seconds": 0.1, "player": "a"}]})");
  ProgramRun failed = Trailhunt({"play", fails, "--cloud", cloud_.str()});
  EXPECT_EQ(failed.code, 1) << failed.output;
  EXPECT_NE(failed.output.find("trailhunt: step 2 (wait_for, player b): expected the scene "
                               "\"Game\" active within 0.20 s, found the scene \"SignIn\""),
            std::string::npos)
      << failed.output;
  EXPECT_EQ(failed.output.find("step 3"), std::string::npos) << failed.output;
}

// Runs the project's shell scripts instead of the program and expects the same convention from
// them: code 2 and a message starting with the script's name.
TEST_F(Program, TheScriptsRefuseBadArgumentsBeforeDoingAnything) {
  struct Case {
    std::string command;
    std::string says;
  };
  // Each would install packages or build first, were its arguments not
  // checked before.
  const std::vector<Case> cases = {
      {"scripts/build.sh nope", "build: there is no preset \"nope\""},
      {"scripts/build.sh default sanitize", "usage: scripts/build.sh [PRESET]"},
      {"scripts/test.sh bench", "test: there is no test preset \"bench\""},
      {"scripts/play.sh --warp", "play: unknown option --warp"},
      {"scripts/play.sh --seed seven", "play: --seed must be a whole number"},
      {"scripts/play.sh --screen 1080", "play: --screen must be WxH"},
      {"scripts/play.sh --cloud", "play: --cloud needs a value"},
      {"scripts/play.sh no-such.json", "play: no scenario file no-such.json"},
      {"scripts/scenarios.sh --seed", "scenarios: --seed needs a whole number"},
      {"scripts/scenarios.sh no-such-build", "scenarios: no build folder no-such-build"},
  };
  for (const auto& c : cases) {
    // Built by hand and not through Command, because the line needs the shell's "&&" and the
    // scripts are given relative to the source folder.
    ProgramRun r =
        Finish(Start("cd '" + testing_support::SourceDir().string() + "' && " + c.command));
    EXPECT_EQ(r.code, 2) << c.command << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.command << "\n" << r.output;
  }
}

// Ties the help text to what the program accepts, including that certain options exist without
// being advertised there.
TEST_F(Program, HelpDocumentsEveryOption) {
  ProgramRun help = Trailhunt({"play", "--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* option :
       {"--cloud", "--device", "--screenshots", "--realtime", "--seed", "--culture", "--screen"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  for (const char* hidden : {"--continue-at", "--clock-ms", "--player", "--lockstep", "--values"})
    EXPECT_EQ(help.output.find(hidden), std::string::npos) << hidden;
  // The kinds come from the scenario reader itself, so a newly added kind fails here until the
  // help mentions it.
  for (const auto& kind : app::Scenario::Kinds())
    EXPECT_NE(help.output.find(kind), std::string::npos) << kind;
  for (const char* setting : {"start_location", "start_time", "culture", "seed", "permissions",
                              "apple_account", "ar_available", "players"})
    EXPECT_NE(help.output.find(setting), std::string::npos) << setting;
  ProgramRun top = Trailhunt({"--help"});
  for (const char* command : {"play", "mail", "sms", "cloud"})
    EXPECT_NE(top.output.find(command), std::string::npos) << command;
}

}  // namespace
