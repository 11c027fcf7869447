/*
 * Checks the key-value store behind the game's preferences: typed entries kept in memory and
 * written to a JSON file by Save. Most tests build a store directly on a file in a temporary
 * folder, then build a second one on the same file to see what really reached the disk. Others go
 * through the process-wide current store, which Close saves and a process reset discards. Damaged
 * or unreadable files must give an empty, usable store and one logged error.
 */
#include "device/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "tests/support/temp_dir.h"

namespace {

using device::Preferences;
namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
 protected:
  // The current store is process-wide state, so it is reset before and after each test to keep
  // entries from leaking between them. Error output is silenced because several tests provoke
  // errors on purpose.
  void SetUp() override {
    engine::ProcessState::ResetAll();
    engine::Debug::SetStderrEnabled(false);
  }
  void TearDown() override {
    engine::ProcessState::ResetAll();
    engine::Debug::SetStderrEnabled(true);
  }
  // The same path that OpenCurrent derives from the folder, so both ways of opening reach one
  // file.
  fs::path File() const { return dir_.path() / Preferences::kFileName; }
  void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

  testing_support::TempDir dir_;
};

TEST_F(PreferencesTest, EntriesSurviveAReopenExactly) {
  const std::string tricky = "line one\nline \"two\"\t\\ end";
  const std::string unicode =
      "Marrakech \xE2\x86\x92 \xD9\x85\xD8\xB1\xD8\xA7\xD9\x83\xD8\xB4 \xF0\x9F\x97\xBA";
  {
    Preferences prefs(File());
    prefs.SetInt("MusicMuted", 1);
    prefs.SetInt("min", INT32_MIN);
    prefs.SetFloat("MasterVolume", 0.1f);
    // Below the smallest normal float (about 1.18e-38), so it is lost if the text form or the
    // parser flushes subnormals to zero.
    prefs.SetFloat("tiny", 1e-38f);
    // JSON has no number for infinity or NaN, so these two need a form of their own in the file.
    prefs.SetFloat("huge", INFINITY);
    prefs.SetFloat("odd", std::nanf(""));
    prefs.SetString("loginMail", "player@example.com");
    prefs.SetString(tricky, unicode);
    prefs.SetString("", "");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences again(File());
  EXPECT_EQ(again.GetInt("MusicMuted"), 1);
  EXPECT_EQ(again.GetInt("min"), INT32_MIN);
  // Exact equality is intended: the saved text must carry enough digits to give back the same
  // float.
  EXPECT_EQ(again.GetFloat("MasterVolume"), 0.1f);
  EXPECT_EQ(again.GetFloat("tiny"), 1e-38f);
  EXPECT_EQ(again.GetFloat("huge"), INFINITY);
  // NaN differs from itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(again.GetFloat("odd")));
  EXPECT_EQ(again.GetString("loginMail"), "player@example.com");
  EXPECT_EQ(again.GetString(tricky), unicode);
  EXPECT_TRUE(again.HasKey(""));
  // Save writes beside the real file and renames over it; a leftover here would mean the rename
  // did not happen.
  EXPECT_FALSE(fs::exists(fs::path(File()) += ".tmp"));
}

TEST_F(PreferencesTest, InvalidUtf8IsSavedAsReplacementCharacters) {
  Preferences prefs(File());
  prefs.SetString("bad\xFF", "a\xC3");
  ASSERT_TRUE(prefs.Save());
  // Each broken byte becomes one U+FFFD (EF BF BD), in keys as well as values, so after a reload
  // the entry is found under the repaired key.
  EXPECT_EQ(Preferences(File()).GetString("bad\xEF\xBF\xBD"), "a\xEF\xBF\xBD");
}

TEST_F(PreferencesTest, AnotherTypeOrAMissingKeyReadsTheDefault) {
  Preferences prefs(File());
  prefs.SetInt("count", 3);
  prefs.SetFloat("volume", 0.5f);
  prefs.SetString("name", "Amal");
  // Numbers are not converted between types: the int 3 read as a float gives the default -1, not
  // 3.0.
  EXPECT_EQ(prefs.GetFloat("count", -1), -1);
  EXPECT_EQ(prefs.GetString("count", "none"), "none");
  EXPECT_EQ(prefs.GetInt("volume", -1), -1);
  EXPECT_EQ(prefs.GetInt("name", 7), 7);
  EXPECT_EQ(prefs.GetString("missing", "fallback"), "fallback");
  // Writing under another type replaces the entry.
  prefs.SetString("count", "three");
  EXPECT_EQ(prefs.GetInt("count", -1), -1);
  EXPECT_EQ(prefs.GetString("count"), "three");
}

TEST_F(PreferencesTest, UnsavedChangesAreLostInACrash) {
  {
    Preferences prefs(File());
    prefs.SetString("kept", "yes");
    prefs.Save();
    prefs.SetString("lost", "yes");
    // A deletion is a change like any other: without a Save, "kept" is back after the reopen.
    prefs.DeleteKey("kept");
  }  // gone without Save, as when the process dies
  Preferences again(File());
  EXPECT_EQ(again.GetString("kept"), "yes");
  EXPECT_FALSE(again.HasKey("lost"));
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
  Preferences prefs(File());
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  prefs.DeleteKey("a");
  // Deleting an absent key is harmless.
  prefs.DeleteKey("never there");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_TRUE(prefs.HasKey("b"));
  // Puts "b" on the disk first, so the last check shows that DeleteAll followed by Save removes it
  // from an existing file.
  prefs.Save();
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("b"));
  prefs.Save();
  Preferences again(File());
  EXPECT_FALSE(again.HasKey("b"));
}

TEST_F(PreferencesTest, CurrentIsOpenedOnTheDeviceFolderAndCloseSaves) {
  Preferences::OpenCurrent(dir_.path()).SetString("loginMail", "a@b.c");
  EXPECT_EQ(Preferences::Current().file(), File());
  Preferences::Close();
  EXPECT_EQ(Preferences(File()).GetString("loginMail"), "a@b.c");
  // After a close, the game gets a fresh store, not the old entries.
  EXPECT_FALSE(Preferences::Current().HasKey("loginMail"));
  EXPECT_FALSE(Preferences::Current().Save());  // in memory only
  // The old value is still there, so the in-memory store used in between did not touch the file.
  EXPECT_EQ(Preferences::OpenCurrent(dir_.path()).GetString("loginMail"), "a@b.c");
}

TEST_F(PreferencesTest, ResetDropsTheCurrentStoreWithoutSaving) {
  Preferences::OpenCurrent(dir_.path()).SetInt("NotifOn", 1);
  engine::ProcessState::ResetAll();
  EXPECT_FALSE(Preferences::Current().HasKey("NotifOn"));
  // The file was never created, which tells a reset apart from Close.
  EXPECT_FALSE(fs::exists(File()));
}

struct DamagedCase {
  const char* name;
  const char* text;
  // The reason given in brackets in the log message.
  const char* why;
};

class DamagedFile : public PreferencesTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsLoggedAndReadAsEmpty) {
  WriteFile(GetParam().text);
  // Must exist before the store is built, because the constructor reads the file and logs the
  // damage.
  engine::LogCapture log;
  Preferences prefs(File());
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Preferences file " + File().string() + " is damaged (" +
                                     GetParam().why + "); starting empty"});
  // The next save replaces it with a good file.
  prefs.SetInt("a", 2);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(File()).GetInt("a"), 2);
}

// Three stages can fail: parsing the JSON, finding an "entries" object, and reading an entry as
// exactly one known type within range. For example, 4294967296 is 2^32, beyond the int32 maximum
// of 2147483647, and 1e300 is beyond the float maximum of about 3.4e38. Such values are rejected
// rather than wrapped or turned into infinity.
INSTANTIATE_TEST_SUITE_P(
    Preferences, DamagedFile,
    ::testing::Values(
        DamagedCase{"garbage", "\x01\x02 not json", "not JSON"},
        DamagedCase{"truncated", R"({"version":1,"entries":{"a":{"int":1})", "not JSON"},
        DamagedCase{"empty_file", "", "not JSON"}, DamagedCase{"array", "[1, 2]", "no entries"},
        DamagedCase{"entries_not_object", R"({"entries": 5})", "no entries"},
        DamagedCase{"unknown_type", R"({"entries":{"a":{"bool":true}}})", "bad entry a"},
        DamagedCase{"int_too_big", R"({"entries":{"a":{"int":4294967296}}})", "bad entry a"},
        DamagedCase{"float_too_big", R"({"entries":{"a":{"float":1e300}}})", "bad entry a"},
        DamagedCase{"text_not_text", R"({"entries":{"a":{"string":3}}})", "bad entry a"},
        DamagedCase{"two_types", R"({"entries":{"a":{"int":1,"float":2}}})", "bad entry a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, SaveFailureIsLoggedAndKeepsTheEntries) {
  // The store's file name is taken by a folder, so the rename cannot happen.
  fs::create_directories(File() / "inside");
  engine::LogCapture log;
  Preferences prefs(File());
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "Preferences file " + File().string() + " is damaged (cannot be read); starting empty"));
  EXPECT_TRUE(log.ContainsSubstring("Preferences could not be saved to " + File().string()));
  // A failed save leaves memory untouched, so the game can go on and try again, and the temporary
  // file is cleaned up.
  EXPECT_EQ(prefs.GetInt("a"), 1);
  EXPECT_FALSE(fs::exists(fs::path(File()) += ".tmp"));
}

}  // namespace
