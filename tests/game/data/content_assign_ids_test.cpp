/*
 * Runs the wardrobe id assigner on a small content tree that SetUp writes under the test's cloud
 * directory, then reads the files back to see what changed. One test follows a successful run, a
 * repeated run and a load of the result by the game's own loader; the other blocks the replacement
 * of the file and expects it untouched. The texts of the files that must not change are kept in
 * the fixture for an exact comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.h"
#include "engine/core/random.h"
#include "game/data/content/game_content.h"
#include "game/data/content/wardrobe_id_assigner.h"
#include "game/data/content/wardrobe_item_so.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary that is destroyed at the end of this statement, so the text is
  // flushed and the file closed before the function returns.
  std::ofstream(path) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AssignIds : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    root_ = cloud_dir_.path() / "content";
    // Covers the three states of uniqueID: empty, set and absent. Only the first entry has a
    // "name", so the log message for the third must fall back to its id.
    WriteFile(root_ / "wardrobe/items.json", R"({
  "type": "WardrobeItemSO",
  "entries": [
    {"id": "w-new", "name": "New Hat", "uniqueID": "", "ItemName": "Hat", "ItemObject": "k", "ItemObjectReference": "k"},
    {"id": "w-kept", "uniqueID": "555555", "ItemName": "Kept", "ItemObject": "k", "ItemObjectReference": "k"},
    {"id": "w-absent", "ItemName": "Absent", "ItemObject": "k", "ItemObjectReference": "k"}
  ]
})");
    // A character with an empty uniqueID, which shows that the type decides who gets an id and not
    // the empty field alone.
    other_ =
        R"({"type": "CharacterSO", "entries": [{"id": "ch", "CharacterName": "A", "uniqueID": ""}]})";
    WriteFile(root_ / "characters/characters.json", other_);
    // Has the right type and no uniqueID, but lies in a media folder, so only its location keeps
    // the assigner away from it.
    media_ = R"({"type": "WardrobeItemSO", "entries": [{"id": "ignored"}]})";
    WriteFile(root_ / "sprites/not_content.json", media_);
  }
  fs::path root_;
  std::string other_, media_;
};

TEST_F(AssignIds, EmptyIdsGetSixDigitsAndExistingOnesStay) {
  engine::Random random(42);
  const auto result = game::WardrobeIdAssigner::Run(root_, random);
  EXPECT_EQ(result.assigned, 2);
  EXPECT_TRUE(result.errors.empty());

  // The ordered variant keeps the keys as they stand in the file. The plain json type sorts them,
  // which would put "ItemName" before "id" and make the check of the field order below
  // meaningless.
  const auto doc = nlohmann::ordered_json::parse(ReadFile(root_ / "wardrobe/items.json"));
  const auto& entries = doc["entries"];
  const std::string fresh = entries[0]["uniqueID"], absent = entries[2]["uniqueID"];
  for (const std::string& id : {fresh, absent}) {
    ASSERT_EQ(id.size(), 6u) << id;
    EXPECT_GE(std::stoi(id), 100000);
    // The upper bound of the draw is excluded, so the ids run from 100000 to 999998 and always
    // have six digits.
    EXPECT_LT(std::stoi(id), 999999);
  }
  EXPECT_EQ(entries[1]["uniqueID"], "555555");
  EXPECT_EQ(entries[0]["ItemName"], "Hat") << "other fields are kept";
  EXPECT_EQ(entries[0].begin().key(), "id") << "field order is kept";
  EXPECT_EQ(log_.Texts(LogLevel::Info),
            (std::vector<std::string>{
                "Assigned new UniqueID " + fresh + " to WardrobeItemSO: New Hat",
                "Assigned new UniqueID " + absent + " to WardrobeItemSO: w-absent"}));
  EXPECT_EQ(ReadFile(root_ / "characters/characters.json"), other_)
      << "only wardrobe items get ids";
  EXPECT_EQ(ReadFile(root_ / "sprites/not_content.json"), media_)
      << "media folders are not content";

  // The same seed draws the same ids; a second run has nothing to do.
  engine::Random again(42);
  // The first draw of a generator with seed 42 equals the id of the first entry, so nothing else
  // is drawn before it.
  EXPECT_EQ(std::to_string(again.Range(100000, 999999)), fresh);
  log_.Clear();
  EXPECT_EQ(game::AssignWardrobeIds(root_).assigned, 0);
  EXPECT_TRUE(log_.Texts().empty());

  // The written file is content the loader reads without a fault.
  engine::AssetDatabase db;
  const auto report = game::GameContent::Load(db, root_);
  // Other files of this tree may raise issues, such as the sparse character entry. Only the
  // rewritten file is judged.
  for (const auto& issue : report.issues)
    EXPECT_NE(issue.where.file, "wardrobe/items.json") << issue.where.Text();
  EXPECT_EQ(db.Get<game::WardrobeItemSO>("w-new")->UniqueID(), fresh);
}

TEST_F(AssignIds, AFileThatCannotBeReplacedIsReportedAndLeftAsItWas) {
  const auto file = root_ / "wardrobe/items.json";
  const std::string before = ReadFile(file);
  // A directory under the temporary file's name makes opening that file for writing fail.
  fs::create_directory(root_ / "wardrobe/items.json.tmp");  // the temporary file cannot be written
  const auto result = game::AssignWardrobeIds(root_);
  // Ids that were drawn but never reached the disk are not counted, and no message may claim they
  // were assigned.
  EXPECT_EQ(result.assigned, 0);
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
  EXPECT_FALSE(log_.ContainsSubstring("Assigned new UniqueID"));
}

}  // namespace
