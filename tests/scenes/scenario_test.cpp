/*
 * Checks how scenario text becomes a list of steps, and how text that cannot become one is
 * refused. Most tests hand a document straight to Scenario::Parse, with a file name that serves
 * the messages; the later ones write real files and use Scenario::Load, which also follows
 * includes. Errors come back as a result holding a kind and a message, and the tests pin both,
 * because the message must lead the reader to the file, the step and the fault. Hostile sizes,
 * such as deep nesting, huge texts and includes that multiply, must end in a short message too.
 */
#include "app/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

// Wraps steps, given as comma-separated objects without the brackets, in the smallest valid
// scenario, so that a fault can lie only in the steps.
std::string StepsDoc(const std::string& steps) {
  return R"({"name": "t", "steps": [)" + steps + "]}";
}

// The same for a scenario with two players, where each step has to name the one who plays it.
std::string Players(const std::string& steps) {
  return R"({"name": "t", "players": ["a", "b"], "steps": [)" + steps + "]}";
}

// Lists inside lists, so Nested(2) is "[[]]". The result is valid JSON at any depth, which leaves
// the depth itself as the only fault.
std::string Nested(int levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

// One document that uses most of the settings, to show how each is stored once read. The "note"
// fields are accepted both on the scenario and on a step.
TEST(ScenarioTest, LoadsSettingsAndStepsWithTheirNumbersAndTimeouts) {
  // The seed is the largest 64-bit unsigned number. Read through a double it would round up to
  // 2^64, and a signed integer cannot hold it.
  auto s = app::Scenario::Parse(R"({
    "name": "walk", "note": "a comment",
    "settings": {"start_location": {"lat": 31.6, "lon": -7.9}, "culture": "fr-FR",
                 "start_time": "2027-01-01T10:00:00Z", "seed": 18446744073709551615,
                 "permissions": {"camera": "denied", "location": "ask"},
                 "ar_available": false, "apple_account": false},
    "steps": [{"kind": "wait", "seconds": 2},
              {"kind": "wait_for", "scene": "Game", "timeout": 3, "note": "after sign-in"}]})",
                                "walk.json");
  ASSERT_TRUE(s.ok()) << s.Message();
  EXPECT_EQ(s->name, "walk");
  EXPECT_EQ(*s->settings.startLatitude, 31.6);
  EXPECT_EQ(s->settings.culture, "fr-FR");
  // 1798797600 seconds after 1970 is 2027-01-01T10:00:00Z, so the text is read as UTC whatever the
  // machine's time zone.
  EXPECT_EQ(std::chrono::system_clock::to_time_t(*s->settings.startTime), 1798797600);
  EXPECT_EQ(s->settings.seed, 18446744073709551615u);
  // The scenario's short names are stored under Android's full permission names, so lookups have
  // to use the long form.
  EXPECT_EQ(s->settings.permissions.at("android.permission.CAMERA"),
            device::PermissionAnswer::Denied);
  // "ask" is stored as an entry without an answer, which is different from no entry: at() would
  // throw if the permission were missing from the map.
  EXPECT_EQ(s->settings.permissions.at("android.permission.ACCESS_FINE_LOCATION"), std::nullopt);
  EXPECT_EQ(s->settings.arAvailability, device::ArAvailability::Unsupported);
  EXPECT_FALSE(s->settings.appleAccount);
  // Without a "players" list the scenario belongs to a single unnamed player, shown by an empty
  // list and by labels without a player.
  EXPECT_TRUE(s->players.empty());
  // Stops the test before steps[1] is read from a list that is too short.
  ASSERT_EQ(s->steps.size(), 2u);
  // Steps are counted from 1, so the element at index 1 is step 2, the number messages and labels
  // use.
  EXPECT_EQ(s->steps[1].number, 2);
  EXPECT_EQ(s->steps[1].kind, "wait_for");
  EXPECT_EQ(s->steps[1].timeout, 3);
  EXPECT_EQ(s->steps[1].Label(), "step 2 (wait_for)");
}

// Table of refused documents, going from the whole document through settings and steps to players.
// A new rule of the reader gets a row here.
TEST(ScenarioTest, EveryFaultNamesTheFileTheStepAndWhatIsWrong) {
  // `error` is looked for anywhere in the message, so a row may leave out the file name or the end
  // when another row already covers it.
  struct Case {
    std::string doc;
    std::string error;
  };
  // Misspelled fields such as "stpes" and "objet" are refused, since ignoring them would silently
  // change what is played. The label grows with what is known: "step 1" before the kind is read,
  // "step 1 (wait)" after it, and the player's name once given. 1e308 is a valid number that fails
  // the range check, while 1e999 does not fit a double and is refused as JSON. ${uid} needs no
  // earlier step, so the cloud_merge rows that use it fail for their other fault.
  const std::vector<Case> cases = {
      {"{", "f.json: not valid JSON"},
      {"[]", "f.json: a scenario is an object"},
      {R"({"steps": []})", "f.json: needs a \"name\" text"},
      {R"({"name": "t"})", "f.json: needs a \"steps\" list"},
      {R"({"name": "t", "steps": [], "stpes": 1})", "f.json: unknown field \"stpes\""},
      {R"({"name": "t", "steps": [], "settings": {"culture": 3}})",
       "f.json: settings: \"culture\" must be a text"},
      {R"({"name": "t", "steps": [], "settings": {"culture": "zz-ZZ"}})",
       "f.json: settings: \"culture\" \"zz-ZZ\" is not a culture name"},
      {R"({"name": "t", "steps": [], "settings": {"start_time": "tomorrow"}})",
       "f.json: settings: \"start_time\" must be UTC"},
      {R"({"name": "t", "steps": [], "settings": {"start_time": "9999-12-31T23:59:59Z"}})",
       "settings: \"start_time\" must be from 1970-01-01T00:00:00Z to 2200-12-31T23:59:59Z, found "
       "\"9999-12-31T23:59:59Z\""},
      {R"({"name": "t", "steps": [], "settings": {"start_time": "1969-12-31T23:59:59Z"}})",
       "\"start_time\" must be from 1970-01-01T00:00:00Z"},
      {R"({"name": "t", "steps": [], "settings": {"start_time": "2027-02-30T10:00:00Z"}})",
       "\"start_time\" \"2027-02-30T10:00:00Z\" is not a time of the calendar"},
      {R"({"name": "t", "steps": [], "settings": {"start_location": {"lat": 91, "lon": 0}}})",
       "settings: \"start_location\": \"lat\" must be from -90 to 90, found 91"},
      {R"({"name": "t", "steps": [], "settings": {"start_location": {"lat": 0, "lon": -180.5}}})",
       "\"lon\" must be from -180 to 180, found -180.5"},
      {R"({"name": "t", "steps": [], "settings": {"seed": -1}})",
       "settings: \"seed\" must be a whole number from 0 to 18446744073709551615, found -1"},
      {R"({"name": "t", "steps": [], "settings": {"seed": 1.5}})",
       "\"seed\" must be a whole number"},
      {R"({"name": "t", "steps": [], "settings": {"permissions": {"camera": "yes"}}})",
       "permission \"camera\" must be answered"},
      {R"({"name": "t", "steps": [], "settings": {"speed": 1}})", "unknown setting \"speed\""},
      {R"({"name": "t", "steps": [], "settings": {"ar_available": "maybe"}})",
       "\"ar_available\" must be true, false or \"needs_install\""},
      {StepsDoc("3"), "f.json: step 1: a step must be an object"},
      {StepsDoc(R"({"seconds": 1})"), "f.json: step 1: a step needs a \"kind\" text"},
      {StepsDoc(R"({"kind": "wait", "seconds": 1}, {"kind": "jump"})"),
       "f.json: step 2: unknown kind \"jump\""},
      {StepsDoc(R"({"kind": "wait"})"), "f.json: step 1 (wait): missing \"seconds\""},
      {StepsDoc(R"({"kind": "wait", "seconds": "1"})"),
       "step 1 (wait): \"seconds\" must be a number, found \"1\""},
      {StepsDoc(R"({"kind": "wait", "seconds": -1})"),
       "step 1 (wait): \"seconds\" must not be negative"},
      {StepsDoc(R"({"kind": "tap", "object": "A", "objet": "B"})"),
       "step 1 (tap): unknown field \"objet\""},
      {StepsDoc(R"({"kind": "tap", "object": "A", "timeout": 0})"),
       "step 1 (tap): \"timeout\" must be a positive number"},
      {StepsDoc(R"({"kind": "tap"})"), "step 1 (tap): needs one of \"object\""},
      {StepsDoc(R"({"kind": "tap", "object": "A", "at": [1, 2]})"),
       "step 1 (tap): needs one of \"object\""},
      {StepsDoc(R"({"kind": "tap", "at": ["A"]})"),
       "step 1 (tap): \"at\" must be [x, y] in pixels, found [\"A\"]"},
      {StepsDoc(R"({"kind": "wait_for"})"), "step 1 (wait_for): needs exactly one of"},
      {StepsDoc(R"({"kind": "wait_for", "scene": "A", "log": "B"})"),
       "step 1 (wait_for): needs exactly one of"},
      {StepsDoc(R"({"kind": "wait_for", "text": "Title"})"),
       "step 1 (wait_for): \"text\" goes with \"equals\""},
      {StepsDoc(R"({"kind": "drag", "from": [1], "to": "B"})"),
       "step 1 (drag): \"from\" must be an object's name or [x, y] in pixels"},
      {StepsDoc(R"({"kind": "pinch", "from": 0, "to": 300})"),
       "step 1 (pinch): \"from\" and \"to\" must be distances"},
      {StepsDoc(R"({"kind": "walk_to", "lat": 1, "lon": 2, "speed_kmh": 0})"),
       "step 1 (walk_to): \"speed_kmh\" must be a speed of at least 0.1 km/h, found 0"},
      {StepsDoc(R"({"kind": "walk_to", "lat": 1, "lon": 2, "speed_kmh": 1e-300})"),
       "\"speed_kmh\" must be a speed of at least 0.1 km/h, found 1e-300"},
      {StepsDoc(R"({"kind": "walk_to", "lat": 1e308, "lon": 2})"),
       "step 1 (walk_to): \"lat\" must be from -90 to 90, found 1e+308"},
      {StepsDoc(R"({"kind": "set_location", "lat": 1, "lon": 200})"),
       "step 1 (set_location): \"lon\" must be from -180 to 180, found 200"},
      {StepsDoc(R"({"kind": "walk_to", "lat": 1, "lon": 1e999})"), "f.json: not valid JSON"},
      {StepsDoc(R"({"kind": "answer_permission", "permission": "camera", "answer": "ok"})"),
       "\"answer\" must be"},
      {StepsDoc(R"({"kind": "screenshot", "file": "../escape.png"})"),
       "step 1 (screenshot): \"file\" must be a plain file name"},
      {StepsDoc(R"({"kind": "screenshot", "file": "sub/shot.png"})"), "must be a plain file name"},
      {StepsDoc(R"({"kind": "screenshot", "file": "shot.jpg"})"),
       "must be a plain file name ending in .png"},
      {StepsDoc(R"({"kind": "set", "object": "A", "component": "B", "field": "c"})"),
       "step 1 (set): missing \"value\""},
      {StepsDoc(R"({"kind": "expect_share"})"), "step 1 (expect_share): needs at least one of"},
      {StepsDoc(R"({"kind": "cloud_merge", "path": "users/${uid}", "fields": [1]})"),
       "step 1 (cloud_merge): \"fields\" must be an object, found [1]"},
      {StepsDoc(R"({"kind": "cloud_merge", "path": "users", "fields": {}})"),
       "step 1 (cloud_merge): \"path\": \"users is not a document path\""},
      {StepsDoc(
           R"({"kind": "cloud_merge", "path": "users/${uid}", "fields": {"n": {"big": 18446744073709551615}}})"),
       "step 1 (cloud_merge): \"fields\": 18446744073709551615 is beyond a document's 64-bit "
       "integers"},
      {StepsDoc(R"({"kind": "remember", "name": "a-b", "from": "user_id"})"),
       "step 1 (remember): \"name\" must be letters, digits and _"},
      {StepsDoc(R"({"kind": "remember", "name": "uid", "from": "user_id"})"),
       "\"name\" must be letters, digits and _ (and not \"uid\"), found \"uid\""},
      {StepsDoc(R"({"kind": "remember", "name": "a", "from": "clock"})"),
       "\"from\" must be \"user_id\" or \"log\", found \"clock\""},
      {StepsDoc(R"({"kind": "remember", "name": "a", "from": "log"})"),
       "\"pattern\" goes with \"from\": \"log\""},
      {StepsDoc(R"({"kind": "remember", "name": "a", "from": "log", "pattern": "(x"})"),
       "step 1 (remember): \"pattern\" is not a regular expression"},
      {StepsDoc(R"({"kind": "remember", "name": "a", "from": "log", "pattern": ")" +
                std::string(1001, 'x') + R"("})"),
       "step 1 (remember): \"pattern\" must be at most 1000 characters"},
      {StepsDoc(R"({"kind": "tap", "object": "${tag}"})"),
       "f.json: step 1 (tap): ${tag} is used before a remember step keeps it"},
      {StepsDoc(R"({"kind": "tap", "object": "Row ${a-b}"})"),
       "step 1 (tap): in \"Row ${a-b}\", \"${\" must start a value's name"},
      {StepsDoc(R"({"kind": "type", "object": "A", "text": "${open"})"),
       "must start a value's name"},
      {StepsDoc(R"({"kind": "include", "file": ""})"),
       "step 1 (include): \"file\" must name a scenario file"},
      {StepsDoc(R"({"kind": "wait", "seconds": 1, "player": "a"})"),
       "f.json: step 1 (wait, player a): \"player\" needs the scenario's \"players\""},
      {R"({"name": "t", "players": ["a"], "steps": []})",
       "f.json: \"players\" must be a list of two or more names"},
      {R"({"name": "t", "players": ["a", "a"], "steps": []})", "player \"a\" is named twice"},
      {R"({"name": "t", "players": ["a", "../b"], "steps": []})",
       "a player's name must be letters, digits, _ and -, found \"../b\""},
      {Players(R"({"kind": "wait", "seconds": 1})"),
       "f.json: step 1 (wait): needs a \"player\": one of the \"players\""},
      {Players(R"({"kind": "wait", "seconds": 1, "player": "c"})"),
       "step 1 (wait, player c): player \"c\" is not one of the \"players\""},
      {StepsDoc(R"({"kind": "tap", "object": )" + Nested(50000) + "}"),
       "f.json: step 1 (tap): a value nested more than 32 levels deep"},
      {R"({"name": "t", "steps": [], "settings": )" + Nested(40) + "}",
       "f.json: a value nested more than 32 levels deep"},
  };
  for (const auto& c : cases) {
    // Parse works on text alone; "f.json" is never opened and is there to appear in the messages.
    auto s = app::Scenario::Parse(c.doc, "f.json");
    ASSERT_FALSE(s.ok()) << c.doc.substr(0, 200);
    // All these faults share one kind, which separates bad content from a file that could not be
    // loaded.
    EXPECT_TRUE(s.Is(engine::ErrorKind::kInvalidContent)) << s.error().Kind();
    EXPECT_NE(s.Message().find(c.error), std::string::npos)
        << c.doc.substr(0, 200) << "\n  gave: " << s.Message();
    // Holds even for the rows with fifty thousand nested lists or a pattern of 1001 characters, so
    // a message may not repeat such values whole.
    EXPECT_LT(s.Message().size(), 500u) << c.doc.substr(0, 200);
  }
}

// Complements the general limit on message size with values so long that they have to be cut, and
// checks that the cut is visible.
TEST(ScenarioTest, AHugeStepIsQuotedCutShort) {
  // Two million characters (2 x 1,048,576), enough that quoting the value in full would be
  // unmistakable.
  std::string huge(2u << 20, 'x');
  struct Case {
    std::string doc;
    std::string starts;
  };
  // Three ways a document's own text enters a message: a value of the wrong type, an unknown kind
  // and a refused file name.
  const std::vector<Case> cases = {
      {StepsDoc(R"({"kind": "tap", "object": [")" + huge + R"("]})"),
       "f.json: step 1 (tap): \"object\" must be a text, found [\"xxxx"},
      {StepsDoc(R"({"kind": ")" + huge + R"("})"), "f.json: step 1: unknown kind \"xxxx"},
      {StepsDoc(R"({"kind": "screenshot", "file": ")" + huge + R"(/shot.png"})"),
       "f.json: step 1 (screenshot): \"file\" must be a plain file name ending in .png, found "
       "\"xxxx"},
  };
  for (const auto& c : cases) {
    auto s = app::Scenario::Parse(c.doc, "f.json");
    ASSERT_FALSE(s.ok());
    // rfind with position 0 can match only at the very beginning, so this checks that the message
    // starts with the text, without searching through the rest.
    EXPECT_EQ(s.Message().rfind(c.starts, 0), 0u) << s.Message().substr(0, 300);
    EXPECT_LT(s.Message().size(), 400u);
    // The ellipsis tells the reader that the quoted value was longer than shown.
    EXPECT_NE(s.Message().find("…"), std::string::npos);
  }
}

// Player b uses a value that a remembered, so values belong to the scenario and not to one player.
// What counts is that the remember step stands earlier in the list; ${uid} is available without
// one.
TEST(ScenarioTest, PlayersTakeTheirStepsAndValuesComeFromEarlierSteps) {
  // The delimiter "j" is needed because the pattern ends in )" and would close a plain raw string.
  auto s = app::Scenario::Parse(Players(R"j(
      {"kind": "remember", "name": "a_id", "from": "user_id", "player": "a"},
      {"kind": "remember", "name": "code", "from": "log", "pattern": "code (\\d+)", "player": "b"},
      {"kind": "type", "object": "Field", "text": "${a_id}/${code}/${uid}", "player": "b"})j"),
                                "two.json");
  ASSERT_TRUE(s.ok()) << s.Message();
  EXPECT_EQ(s->players, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(s->steps.size(), 3u);
  EXPECT_EQ(s->steps[0].player, "a");
  EXPECT_EQ(s->steps[2].Label(), "step 3 (type, player b)");
}

// For the tests that need real files. Each test gets its own folder, so file names may repeat
// between tests.
class ScenarioFiles : public ::testing::Test {
 protected:
  // The name may contain folders, as in "parts/more/tap.json". Writing an existing name again
  // replaces its content, which the include test relies on.
  std::string Write(const std::string& name, const std::string& text) {
    auto path = dir_.path() / name;
    // An output stream does not create missing folders; without this the file would silently not
    // be written.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path.string();
  }
  testing_support::TempDir dir_{"trailhunt-scenarios"};
};

// Checks what Load refuses by looking at the path alone, and that each refusal has its own message
// and kind.
TEST_F(ScenarioFiles, WhatIsNotAScenarioFileIsRefusedBeforeItIsRead) {
  std::string big = (dir_.path() / "big.json").string();
  std::ofstream(big) << "{}";
  // Growing the file fills it with zero bytes, which are not JSON. Being told about the size and
  // not about invalid JSON shows that the size is checked first. The limit is 16 MiB, 16777216
  // bytes, so this file is one byte over it.
  std::filesystem::resize_file(big, app::Scenario::kMaxFileBytes + 1);
  struct Case {
    std::string path;
    std::string error;
    std::string_view kind;
  };
  // A path with nothing there is "not found", while a folder or an oversized file is a wrong
  // argument. Neither is the content error that Parse gives for a readable but faulty document.
  const std::vector<Case> cases = {
      {"/nonexistent/s.json", "/nonexistent/s.json: cannot be read (no such file)",
       engine::ErrorKind::kNotFound},
      {dir_.str(), dir_.str() + ": is a folder, not a scenario file",
       engine::ErrorKind::kInvalidArgument},
      {big, big + ": is 16777217 bytes; a scenario file holds at most 16 MiB",
       engine::ErrorKind::kInvalidArgument},
  };
  for (const auto& c : cases) {
    auto s = app::Scenario::Load(c.path);
    ASSERT_FALSE(s.ok()) << c.path;
    // The whole message is compared, so a change in wording has to be made here as well.
    EXPECT_EQ(s.Message(), c.error);
    EXPECT_TRUE(s.Is(c.kind)) << s.error().Kind();
  }
}

// Shows how includes are flattened into one list: the steps take the place of the include, are
// numbered anew, and keep a note of where they came from.
TEST_F(ScenarioFiles, AnIncludedFilesStepsPlayInPlaceWithTheIncludingPlayer) {
  // The included file has no "players" of its own, yet one of its steps names player b, so such
  // names are checked against the including scenario. Its own include, "more/tap.json", is looked
  // up from the folder "parts", not from the folder of main.json.
  Write("parts/sign_up.json", R"({"name": "sign up", "steps": [
      {"kind": "wait", "seconds": 1},
      {"kind": "include", "file": "more/tap.json"},
      {"kind": "wait", "seconds": 3, "player": "b"}]})");
  Write("parts/more/tap.json", R"({"name": "tap", "steps": [{"kind": "tap", "object": "Go"}]})");
  // The include names player a, which becomes the player for included steps that name none.
  std::string main = Write("main.json", R"({"name": "m", "players": ["a", "b"], "steps": [
      {"kind": "wait", "seconds": 0.5, "player": "b"},
      {"kind": "include", "file": "parts/sign_up.json", "player": "a"},
      {"kind": "restart", "player": "b"}]})");
  auto s = app::Scenario::Load(main);
  ASSERT_TRUE(s.ok()) << s.Message();
  std::vector<std::string> labels;
  for (const auto& step : s->steps) labels.push_back(step.Label());
  // Three steps in main.json become five, as the include is replaced by the three that it brings.
  // The tap gets player a through two levels of include, while the third step of sign_up.json
  // keeps its own player b. The label gives the path from main.json's folder and the step's number
  // within its own file, so "restart", third in main.json, is step 5.
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "step 1 (wait, player b)",
                        "step 2 (wait, player a, parts/sign_up.json step 1)",
                        "step 3 (tap, player a, parts/more/tap.json step 1)",
                        "step 4 (wait, player b, parts/sign_up.json step 3)",
                        "step 5 (restart, player b)",
                    }));
}

// A fault inside an include is reported with the whole path to it: each file adds its name and the
// step that included the next one.
TEST_F(ScenarioFiles, AnIncludeThatCannotBeLoadedNamesBothFiles) {
  Write("a.json", R"({"name": "a", "steps": [{"kind": "include", "file": "b.json"}]})");
  // Names the first file as "./a.json". The spelling differs from "a.json", so the circle can be
  // found only by comparing the files meant and not the text written.
  Write("b.json", R"({"name": "b", "steps": [{"kind": "wait", "seconds": 1},
                                              {"kind": "include", "file": "./a.json"}]})");
  Write("settings.json", R"({"name": "s", "settings": {"seed": 1}, "steps": []})");
  Write("broken.json", R"({"name": "x", "steps": [{"kind": "wait"}]})");
  // Includes ten files deep, and a hundred and twenty thousand steps from one short file.
  for (int i = 0; i < 10; ++i)
    Write("chain" + std::to_string(i) + ".json",
          R"({"name": "c", "steps": [{"kind": "include", "file": "chain)" + std::to_string(i + 1) +
              R"(.json"}]})");
  // The chain does end, and in a valid file, so its refusal can come only from the limit on depth
  // and not from a circle or a missing file.
  Write("chain10.json", R"({"name": "c", "steps": []})");
  // 400 includes of a file with 300 steps each. Both files are small and valid, so the total has
  // to be counted while the includes are expanded.
  std::string includes, waits;
  for (int i = 0; i < 400; ++i)
    includes += std::string(i ? ", " : "") + R"({"kind": "include", "file": "waits.json"})";
  for (int i = 0; i < 300; ++i)
    waits += std::string(i ? ", " : "") + R"({"kind": "wait", "seconds": 1})";
  Write("wide.json", R"({"name": "w", "steps": [)" + includes + "]}");
  Write("waits.json", R"({"name": "w", "steps": [)" + waits + "]}");
  // Used in the expected messages before the file exists; the loop below writes it anew for each
  // case.
  std::string top = (dir_.path() / "top.json").string();
  std::string a = (dir_.path() / "a.json").string(), b = (dir_.path() / "b.json").string();
  struct Case {
    std::string include;
    std::string error;
  };
  // For the chain, chain0.json is the first file deep and chain7.json the eighth, so including
  // chain8.json is the step refused. For the wide case, the wait in top.json and 333 full copies
  // of waits.json make 1 + 99900 = 99901 steps. Step 99 of the next copy is the hundred-thousandth
  // and still allowed, and step 100 is one too many.
  const std::vector<Case> cases = {
      {"missing.json", top + ": step 2 (include): " + (dir_.path() / "missing.json").string() +
                           ": cannot be read (no such file)"},
      {"a.json", top + ": step 2 (include): " + a + ": step 1 (include): " + b +
                     ": step 2 (include): " + a + " is already being included by " + b +
                     " (the files include each other)"},
      {"settings.json", "settings.json: an included file gives steps only; \"settings\" belong"},
      {"broken.json", top + ": step 2 (include): " + (dir_.path() / "broken.json").string() +
                          ": step 1 (wait): missing \"seconds\""},
      {"chain0.json", (dir_.path() / "chain7.json").string() +
                          ": step 1 (include): " + (dir_.path() / "chain8.json").string() +
                          ": included more than 8 files deep"},
      {"wide.json", "waits.json: step 100 (wait): more than 100000 steps in all"},
  };
  for (const auto& c : cases) {
    // The include comes after a wait, so the messages have to say step 2. A reader that numbered
    // only the includes would say step 1.
    Write("top.json", R"({"name": "t", "steps": [{"kind": "wait", "seconds": 1},
                         {"kind": "include", "file": ")" +
                          c.include + R"("}]})");
    auto s = app::Scenario::Load(top);
    ASSERT_FALSE(s.ok()) << c.include;
    EXPECT_NE(s.Message().find(c.error), std::string::npos)
        << c.include << "\n  gave: " << s.Message();
  }
}

}  // namespace
