/*
 * Loads colour schemes from JSON files in a temporary content folder through an asset database and
 * checks the resulting fields. One test writes a scheme by hand with a different red in each
 * colour it gives; the other copies the authored colours from the source tree. Both must put their
 * files in place before calling LoadFolder, which registers the scheme type and then reads the
 * folder.
 */
#include "game/shell/app_color_scheme_so.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/game_fixture.h"

namespace {

using engine::Color;
using game::AppColorSchemeSO;

class AppColorSchemeTest : public testing_support::GameFixture {
 protected:
  const std::vector<engine::ContentError>& LoadFolder() {
    AppColorSchemeSO::Register(database_);
    return database_.Load(content_.path());
  }
  engine::AssetDatabase database_;
  testing_support::TempDir content_{"trailhunt-content"};
};

// Each colour lands in its own field, and one left out reads as clear.
TEST_F(AppColorSchemeTest, ReadsEachColourIntoItsField) {
  // An ofstream does not create folders, so this comes first. The stream is a temporary, closed at
  // the end of its statement, so the file is complete before LoadFolder reads it.
  std::filesystem::create_directories(content_.path() / "colors");
  std::ofstream(content_.path() / "colors" / "scheme.json") << R"({
    "type": "AppColorScheme",
    "entries": [{"id": "scheme",
                 "primaryColor": [0.1, 0, 0], "secondaryColor": [0.2, 0, 0],
                 "tertiaryColor": [0.3, 0, 0], "accentColor": [0.4, 0, 0],
                 "backgroundColor": [0.5, 0, 0], "textColor": [0.6, 0, 0, 0.5],
                 "whiteColor": [0.7, 0, 0]}]})";
  EXPECT_TRUE(LoadFolder().empty());
  auto scheme = database_.Get<AppColorSchemeSO>("scheme");
  ASSERT_NE(scheme, nullptr);
  // The differing reds reveal swapped fields. Index 7, blackColor, is the one the JSON leaves out.
  const std::pair<Color, Color> fields[] = {
      {scheme->primaryColor, Color(0.1f, 0, 0)},    {scheme->secondaryColor, Color(0.2f, 0, 0)},
      {scheme->tertiaryColor, Color(0.3f, 0, 0)},   {scheme->accentColor, Color(0.4f, 0, 0)},
      {scheme->backgroundColor, Color(0.5f, 0, 0)}, {scheme->textColor, Color(0.6f, 0, 0, 0.5f)},
      {scheme->whiteColor, Color(0.7f, 0, 0)},      {scheme->blackColor, Color(0, 0, 0, 0)},
  };
  for (size_t i = 0; i < std::size(fields); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fields[i].first, fields[i].second);
  }
}

// The scheme the game ships loads without a fault and sets every colour.
TEST_F(AppColorSchemeTest, TheAuthoredSchemeIsComplete) {
  std::filesystem::copy(testing_support::SourceDir() / "content" / "colors",
                        content_.path() / "colors");
  EXPECT_TRUE(LoadFolder().empty());
  auto schemes = database_.All<AppColorSchemeSO>();
  ASSERT_EQ(schemes.size(), 1u);
  const auto& s = *schemes[0];
  // A colour left out would have alpha 0, so alpha 1 shows that each was set.
  for (const Color& c : {s.primaryColor, s.secondaryColor, s.tertiaryColor, s.accentColor,
                         s.backgroundColor, s.textColor, s.whiteColor, s.blackColor})
    EXPECT_EQ(c.a, 1.0f);
  EXPECT_EQ(s.whiteColor, Color::white);
  EXPECT_EQ(s.blackColor, Color::black);
}

}  // namespace
