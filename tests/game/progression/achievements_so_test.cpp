/*
 * Two checks of how achievement entries are read from JSON through an engine::AssetDatabase. One
 * writes a small content folder by hand, with good and faulty entries, and compares the reported
 * faults and the resulting fields. The other copies the shipped content and applies rules across
 * the whole set. Both build a temporary content root, register AchievementsSO with the fixture's
 * database, load the root and then query the database by id or by type.
 */
#include "game/progression/achievements_so.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/progression/game_events.h"
#include "tests/support/game_fixture.h"

namespace {

using game::AchievementsSO;

class AchievementsContentTest : public testing_support::GameFixture {
 protected:
  engine::AssetDatabase database_;
};

// Each field lands in place, the target defaults to 1, and the faults name
// their entry and field: a missing title or event name, a target that is
// not above 0 (read as 1), an unknown field.
TEST_F(AchievementsContentTest, ReadsFieldsAndReportsFaults) {
  testing_support::TempDir content("trailhunt-content");
  std::filesystem::create_directories(content.path() / "achievements");
  std::filesystem::create_directories(content.path() / "sprites");
  // The entry "full" names its icon as "sprites/medal.png", relative to the content root, so a
  // real image has to be at that path before the load.
  std::filesystem::copy_file(
      testing_support::SourceDir() / "content/sprites/achievements/trail-gold.png",
      content.path() / "sprites/medal.png");
  // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
  // closes the file before Load reads it.
  std::ofstream(content.path() / "achievements" / "a.json") << R"({
    "type": "AchievementsSO",
    "entries": [
      {"id": "full", "title": "Walker", "description": "Walk.", "icon": "sprites/medal.png",
       "triggerEventName": "TrajetCompleted", "targetValue": 2.5},
      {"id": "plain", "title": "Once", "triggerEventName": "HuntStarted"},
      {"id": "untitled"},
      {"id": "zero", "title": "Z", "triggerEventName": "HuntStarted", "targetValue": 0},
      {"id": "typo", "title": "T", "triggerEventName": "HuntStarted", "target": 3}
    ]})";
  AchievementsSO::Register(database_);
  std::set<std::string> faults;
  // Each fault becomes "entry.field", so the order of reporting does not matter. "untitled" gives
  // two names, while "plain" gives none, since leaving out targetValue is no fault.
  for (const auto& e : database_.Load(content.path())) faults.insert(e.entry + "." + e.field);
  EXPECT_EQ(faults, (std::set<std::string>{"untitled.title", "untitled.triggerEventName",
                                           "zero.targetValue", "typo.target"}));

  auto full = database_.Get<AchievementsSO>("full");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->title, "Walker");
  EXPECT_EQ(full->description, "Walk.");
  ASSERT_NE(full->icon, nullptr);
  EXPECT_EQ(full->triggerEventName, "TrajetCompleted");
  EXPECT_FLOAT_EQ(full->targetValue, 2.5f);
  EXPECT_FLOAT_EQ(database_.Get<AchievementsSO>("plain")->targetValue, 1);
  EXPECT_EQ(database_.Get<AchievementsSO>("plain")->icon, nullptr);
  EXPECT_FLOAT_EQ(database_.Get<AchievementsSO>("zero")->targetValue, 1);
}

// The shipped achievements load without a fault, each with an icon, on the
// game's own event names, and some take more than one event.
TEST_F(AchievementsContentTest, TheAuthoredAchievementsAreComplete) {
  testing_support::TempDir content("trailhunt-content");
  // The copy below creates the last folder of its destination but not the parents, so "sprites"
  // must exist before "sprites/achievements" is copied.
  std::filesystem::create_directories(content.path() / "sprites");
  for (const char* folder : {"achievements", "sprites/achievements"})
    std::filesystem::copy(testing_support::SourceDir() / "content" / folder,
                          content.path() / folder);
  AchievementsSO::Register(database_);
  for (const auto& e : database_.Load(content.path())) ADD_FAILURE() << e.Text();

  const std::set<std::string> names(std::begin(game::GameEvents::All),
                                    std::end(game::GameEvents::All));
  auto all = database_.All<AchievementsSO>();
  EXPECT_GE(all.size(), 8u);
  std::set<std::string> titles, events;
  int multiStep = 0;
  for (const auto& a : all) {
    SCOPED_TRACE(a->id);
    EXPECT_NE(a->icon, nullptr);
    EXPECT_FALSE(a->description.empty());
    EXPECT_TRUE(names.count(a->triggerEventName)) << a->triggerEventName;
    // insert().second is false when the title is already in the set, which is how a repeated title
    // shows up.
    EXPECT_TRUE(titles.insert(a->title).second) << "title used twice";
    events.insert(a->triggerEventName);
    if (a->targetValue > 1) ++multiStep;
  }
  EXPECT_GE(multiStep, 3);
  EXPECT_EQ(events, names);  // every event name has an achievement
}

}  // namespace
