// The shipped pack under content/: it loads without a fault and keeps the
// promises the game's readers and the demo walk rely on. Nothing here
// depends on how many trails or items the pack holds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/core/template_registry.h"
#include "game/data/content/ar_interactible_list.h"
#include "game/data/content/cassete_so.h"
#include "game/data/content/character_so.h"
#include "game/data/content/game_content.h"
#include "game/data/content/lettre_so.h"
#include "game/data/content/wardrobe_item_so.h"
#include "game/data/content/wardrobe_templates.h"
#include "maps/coordinate_text.h"
#include "maps/gazetteer.h"
#include "maps/geo_math.h"
#include "tests/support/game_fixture.h"

namespace {

using game::ARInteractibleList;
using game::CasseteSO;
using game::GameContent;
using game::LettreSO;
using game::WardrobeItemSO;

class ContentPack : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    report_ = GameContent::Load(db_, testing_support::SourceDir() / "content");
  }
  engine::AssetDatabase db_;
  game::ContentReport report_;
};

std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST_F(ContentPack, LoadsWithoutAFault) {
  // Other content of the pack (achievements, AR, colours) has its own types
  // and tests; only the folders of these definitions are judged here.
  const std::set<std::string> ours = {"trails", "collectibles", "characters", "wardrobe"};
  for (const auto& issue : report_.issues) {
    const std::string folder = issue.where.file.substr(0, issue.where.file.find('/'));
    if (ours.count(folder)) ADD_FAILURE() << issue.where.Text();
  }

  const auto characters = db_.All<game::CharacterSO>();
  EXPECT_GE(characters.size(), 3u);
  EXPECT_LE(characters.size(), 4u);
  for (const auto& c : characters) EXPECT_TRUE(c->CharacterSprite) << c->id;

  const auto items = db_.All<WardrobeItemSO>();
  std::set<int> bones;
  bool unworn = false;
  for (const auto& item : items) {
    if (item->isWearable) bones.insert(item->ItemBone);
    unworn = unworn || !item->isWearable;
  }
  EXPECT_GE(items.size(), 6u);
  EXPECT_GE(bones.size(), 3u) << "worn on several bones";
  EXPECT_TRUE(unworn);

  // Every model key has a template once the scenes register them.
  game::WardrobeTemplates::Register(db_);
  for (const auto& item : items) {
    EXPECT_TRUE(item->ItemObject.Get()) << item->id;
    EXPECT_TRUE(engine::TemplateRegistry::Get(item->ItemObjectReference.key())) << item->id;
  }
}

TEST_F(ContentPack, EveryCityHasWalkableTrails) {
  auto gazetteer = maps::Gazetteer::Load(testing_support::SourceDir() / "content/gazetteer.json");
  ASSERT_TRUE(gazetteer.ok()) << gazetteer.error().FullText();

  std::map<std::string, int> trails_per_city;
  for (const auto& trail : db_.All<ARInteractibleList>()) {
    SCOPED_TRACE(trail->id);
    auto start = maps::CoordinateText::TryParse(trail->TrajetCoordinates);
    ASSERT_TRUE(start);
    // The trail list compares names trimmed and lower-cased with the city
    // the lookup finds at the player's position.
    auto city = gazetteer->Lookup(*start);
    ASSERT_TRUE(city);
    EXPECT_EQ(Lower(city->text), Lower(trail->cityName));
    ++trails_per_city[Lower(trail->cityName)];

    EXPECT_FALSE(trail->TrajetDescription.empty());
    EXPECT_FALSE(trail->dialogueOut.empty());
    EXPECT_EQ(trail->Fragments.size(), 1u);
    EXPECT_GE(trail->Letters.size(), 2u);
    EXPECT_LE(trail->Letters.size(), 4u);
    EXPECT_GE(trail->Objects.size(), 1u);
    EXPECT_LE(trail->Objects.size(), 3u);
    EXPECT_GE(trail->Devuvuv.size(), 3u);
    EXPECT_LE(trail->Devuvuv.size(), 6u);

    // The hunt's walk: the start, then each cassette after its letter, then
    // the wardrobe objects; every leg a short walk.
    std::vector<std::pair<std::string, maps::LatLon>> walk = {{"start", *start}};
    std::set<std::string> placed, grades;
    bool quiz = false;
    for (const auto& ref : trail->Devuvuv) {
      const auto* cassette = dynamic_cast<const CasseteSO*>(ref.get());
      ASSERT_TRUE(cassette);
      ASSERT_TRUE(cassette->lettre);
      EXPECT_TRUE(std::any_of(trail->Letters.begin(), trail->Letters.end(),
                              [&](const auto& l) { return l.get() == cassette->lettre.get(); }))
          << cassette->id << " pairs with a letter of its own trail";
      if (placed.insert(cassette->lettre->id).second)
        walk.push_back(
            {cassette->lettre->id,
             {cassette->lettre->coordinates.first, cassette->lettre->coordinates.second}});
      walk.push_back({cassette->id, {cassette->coordinates.first, cassette->coordinates.second}});
      grades.insert(game::ToString(cassette->_type));
      if (cassette->Locked) {
        quiz = true;
        EXPECT_GE(cassette->Options.size(), 3u);
        EXPECT_LE(cassette->Options.size(), 4u);
      }
      EXPECT_TRUE(cassette->track) << cassette->id;
    }
    for (const auto& ref : trail->Letters) {
      EXPECT_TRUE(placed.count(ref->id)) << ref->id << " is some cassette's letter";
      EXPECT_FALSE(static_cast<const LettreSO&>(*ref).Content.empty());
    }
    for (const auto& object : trail->Objects)
      walk.push_back({object->id, {object->coordinates.first, object->coordinates.second}});
    EXPECT_EQ(grades.size(), 3u) << "a cassette of each grade";
    EXPECT_TRUE(quiz) << "at least one locked cassette";
    for (size_t i = 1; i < walk.size(); ++i) {
      const double metres = maps::GeoMath::HaversineMeters(walk[i - 1].second, walk[i].second);
      EXPECT_GE(metres, 40) << walk[i - 1].first << " to " << walk[i].first;
      EXPECT_LE(metres, 300) << walk[i - 1].first << " to " << walk[i].first;
    }
  }
  for (const char* city : {"casablanca", "agadir", "marrakech", "rabat", "tanger"})
    EXPECT_GE(trails_per_city[city], std::string(city) == "marrakech" ? 2 : 1) << city;
}

}  // namespace
