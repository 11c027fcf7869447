/*
 * Checks how authored JSON becomes typed game definitions, using the fixture folders "good",
 * "unfilled" and "broken". Each of these is loaded through GameContent into an asset database,
 * after which the tests read the definitions back by id or compare the issues in the load report.
 * The good set proves values and shared references, the unfilled set the defaults, and the broken
 * set the exact faults with file, entry and field. The last test takes the loaded wardrobe items
 * on to the template registry, where their model keys must resolve.
 */
#include <gtest/gtest.h>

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
#include "tests/support/game_fixture.h"

namespace {

using engine::LogLevel;
using game::ARInteractibleList;
using game::ARInteractibleSO;
using game::ARType;
using game::CasseteSO;
using game::CharacterSO;
using game::ContentIssue;
using game::DevuvuvType;
using game::Difficulty;
using game::GameContent;
using game::LettreSO;
using game::WardrobeItemSO;

// Starts from the source directory, so the tests find their fixtures whatever the working
// directory is.
std::filesystem::path Fixture(const std::string& name) {
  return testing_support::SourceDir() / "tests/fixtures/game_content" / name;
}

TEST(ContentEnumerations, ValuesAndNames) {
  struct Case {
    int value, expected;
    std::string shown, name;
  };
  // Pins the number behind each enumerator as well as its name, so reordering an enumeration fails
  // here even if the names still print correctly.
  const std::vector<Case> cases = {
      {static_cast<int>(Difficulty::Easy), 0, game::ToString(Difficulty::Easy), "Easy"},
      {static_cast<int>(Difficulty::Medium), 1, game::ToString(Difficulty::Medium), "Medium"},
      {static_cast<int>(Difficulty::Hard), 2, game::ToString(Difficulty::Hard), "Hard"},
      {static_cast<int>(ARType::Devuvuv), 0, game::ToString(ARType::Devuvuv), "Devuvuv"},
      {static_cast<int>(ARType::Lettre), 1, game::ToString(ARType::Lettre), "Lettre"},
      {static_cast<int>(DevuvuvType::Silver), 0, game::ToString(DevuvuvType::Silver), "Silver"},
      {static_cast<int>(DevuvuvType::Gold), 1, game::ToString(DevuvuvType::Gold), "Gold"},
      {static_cast<int>(DevuvuvType::Diamond), 2, game::ToString(DevuvuvType::Diamond), "Diamond"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_EQ(c.shown, c.name);
  }
  static_assert(sizeof(Difficulty) == 4 && sizeof(ARType) == 4 && sizeof(DevuvuvType) == 4);
  // A value without an enumerator prints as its number instead of an empty text.
  EXPECT_EQ(game::ToString(static_cast<Difficulty>(7)), "7");
}

// GoogleTest builds a new fixture object for each test, so the database starts empty and
// definitions loaded by one test cannot leak into another.
class ContentDefinitions : public testing_support::GameFixture {
 protected:
  game::ContentReport Load(const std::string& fixture) {
    return GameContent::Load(db_, Fixture(fixture));
  }
  engine::AssetDatabase db_;
};

TEST_F(ContentDefinitions, AuthoredFieldsReadAndReferencesAreShared) {
  const auto report = Load("good");
  // Turns each issue into a failure of its own that shows its location, which tells more than a
  // wrong count would.
  for (const auto& issue : report.issues) ADD_FAILURE() << issue.where.Text();

  auto trail = db_.Get<ARInteractibleList>("t-square");
  ASSERT_TRUE(trail);
  EXPECT_EQ(trail->name, "Square Walk");
  EXPECT_EQ(trail->TrajetCoordinates, "31.6258, -7.9891");
  EXPECT_EQ(trail->TrajetDescription, "Two lines\nof text.");
  EXPECT_EQ(game::ToString(trail->TrajetDifficulty), "Medium");
  EXPECT_EQ(trail->TrajetImages.size(), 3u);
  // The first and third picture name the same file and must come back as one shared object, not as
  // two equal copies.
  EXPECT_EQ(trail->TrajetImages[0], trail->TrajetImages[2]) << "one sprite per file";
  EXPECT_EQ(trail->cityName, "Marrakech");
  ASSERT_EQ(trail->dialogueEntries.size(), 2u);
  EXPECT_EQ(trail->dialogueEntries[0], (game::DialogueEntry{1, {"Hello.", "Follow me."}}));
  EXPECT_EQ(trail->dialogueEntries[1].characterIndex, 1) << "same speaker twice is two entries";
  EXPECT_EQ(trail->dialogueEntriesCLips.size(), 2u);
  ASSERT_EQ(trail->dialogueOut.size(), 1u);

  // Lists hold the very definitions the database owns, through the base.
  auto gold = db_.Get<CasseteSO>("c-gold");
  auto silver = db_.Get<CasseteSO>("c-silver");
  auto letter = db_.Get<LettreSO>("l-one");
  ASSERT_TRUE(gold && silver && letter);
  ASSERT_EQ(trail->Devuvuv.size(), 2u);
  // The list holds pointers to the base type. The cast turns the cassette's pointer into one to
  // its base part, so the comparison tests whether both are the same object.
  EXPECT_EQ(trail->Devuvuv[0].get(), static_cast<const ARInteractibleSO*>(gold.get()));
  EXPECT_EQ(trail->Letters[0].get(), static_cast<const ARInteractibleSO*>(letter.get()));
  EXPECT_EQ(trail->Objects[0].get(), db_.Get<WardrobeItemSO>("w-fez").get());
  // The link runs both ways: the trail lists the cassette, and the cassette's listParent leads
  // back to that very trail object.
  EXPECT_EQ(gold->listParent.get(), trail.get());
  EXPECT_EQ(gold->lettre.get(), letter.get());

  EXPECT_EQ(gold->Reference, 7);
  EXPECT_EQ(silver->Reference, 7) << "two cassettes may share a Reference";
  EXPECT_EQ(gold->_type, DevuvuvType::Gold);
  EXPECT_EQ(gold->points, 30);
  EXPECT_EQ(gold->xp, 12);
  EXPECT_TRUE(gold->track);
  EXPECT_EQ(gold->trackLink, "https://example.org/gold");
  // The pair holds latitude first, then longitude. Exact comparison of doubles works here because
  // the value is only parsed and not calculated with.
  EXPECT_EQ(gold->coordinates, (std::pair<double, double>{31.6262, -7.9885}));
  EXPECT_EQ(silver->coordinates, (std::pair<double, double>{31.6265, -7.9880}));
  EXPECT_EQ(gold->sprite_.key(), "sprites/pic.png");
  EXPECT_TRUE(gold->Locked);
  EXPECT_EQ(gold->Options, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(letter->ARType_, ARType::Lettre);
  EXPECT_EQ(letter->Content, "Dear reader,\nhello.");
  EXPECT_EQ(letter->lettreSprite.key(), "sprites/pic.png");

  auto character = db_.Get<CharacterSO>("ch-amal");
  ASSERT_TRUE(character);
  EXPECT_TRUE(character->CharacterSprite);
  EXPECT_EQ(character->CharacterAge, "24");

  auto fez = db_.Get<WardrobeItemSO>("w-fez");
  EXPECT_EQ(fez->UniqueID(), "123456");
  EXPECT_TRUE(fez->ItemSprite);
  EXPECT_EQ(fez->ItemObject.key(), "fixture/fez");
  EXPECT_EQ(fez->ItemObjectReference.key(), "fixture/fez-worn");
  EXPECT_TRUE(fez->isWearable);
  EXPECT_FALSE(db_.Get<WardrobeItemSO>("w-lamp")->isWearable);
}

TEST_F(ContentDefinitions, UnfilledFieldsReadEmptyZeroOrAbsent) {
  // The report is not examined, as this test is only about what the fields hold when the author
  // leaves them out.
  Load("unfilled");
  auto trail = db_.Get<ARInteractibleList>("t-bare");
  ASSERT_TRUE(trail);
  EXPECT_EQ(trail->TrajetDescription, "");
  // Left-out enumerations take the value 0, which is Easy here and Devuvuv for the cassette's
  // ARType_ below.
  EXPECT_EQ(trail->TrajetDifficulty, Difficulty::Easy);
  EXPECT_TRUE(trail->TrajetImages.empty() && trail->Devuvuv.empty() && trail->Letters.empty());
  EXPECT_TRUE(trail->Fragments.empty() && trail->Objects.empty() && trail->dialogueEntries.empty());
  EXPECT_TRUE(trail->dialogueEntriesCLips.empty() && trail->dialogueOut.empty());

  auto cassette = db_.Get<CasseteSO>("c-bare");
  ASSERT_TRUE(cassette);
  EXPECT_EQ(cassette->Reference, 0);
  EXPECT_EQ(cassette->ARType_, ARType::Devuvuv);
  EXPECT_FALSE(cassette->listParent);
  EXPECT_FALSE(cassette->lettre);
  EXPECT_FALSE(cassette->track);
  EXPECT_FALSE(cassette->sprite_.RuntimeKeyIsValid());
  EXPECT_FALSE(cassette->Locked);
  EXPECT_EQ(cassette->Quiz, "");
  EXPECT_TRUE(cassette->Options.empty());
  EXPECT_EQ(cassette->coordinates, (std::pair<double, double>{0, 0}));

  auto letter = db_.Get<LettreSO>("l-bare");
  EXPECT_EQ(letter->Content, "");
  EXPECT_FALSE(letter->lettreSprite.RuntimeKeyIsValid());
  EXPECT_FALSE(db_.Get<CharacterSO>("ch-bare")->CharacterSprite);

  auto item = db_.Get<WardrobeItemSO>("w-bare");
  EXPECT_EQ(item->UniqueID(), "");
  EXPECT_FALSE(item->ItemSprite);
  EXPECT_EQ(item->ItemBone, 0);
  // The one flag in this test that defaults to true. An author has to switch it off for items that
  // cannot be worn.
  EXPECT_TRUE(item->isWearable) << "wearable unless the author says otherwise";
}

TEST_F(ContentDefinitions, BrokenContentIsReportedWithFileEntryAndField) {
  const auto report = Load("broken");
  using S = ContentIssue::Severity;
  struct Expected {
    S severity;
    std::string file, entry, field, message;
  };
  const std::string trails = "trails/trails.json", items = "collectibles/items.json",
                    wardrobe = "wardrobe/items.json";
  // The rows stand in the order in which the issues are reported, since the loop below compares by
  // index. One mistake can give two rows: t-broken lists c-stray, whose listParent is t-other, so
  // the trail gets a warning for "Devuvuv[0]" and the item gets an error because t-other does not
  // list it. A duplicate uniqueID is reported once, on the later entry, and names the earlier one.
  const std::vector<Expected> expected = {
      {S::Error, trails, "t-broken", "Devuvuv[1]", "no entry has the id \"c-nowhere\""},
      {S::Error, trails, "t-broken", "TrajetCoordinates",
       "not a \"lat, lon\" text: \"north, south\""},
      {S::Error, trails, "t-broken", "Devuvuv[2]", "entry is not set"},
      {S::Warning, trails, "t-broken", "Devuvuv[0]",
       "\"c-stray\" names \"t-other\" as its listParent"},
      {S::Warning, trails, "t-broken", "Fragments",
       "no lost cassette: completing the trail awards nothing"},
      {S::Warning, trails, "t-broken", "dialogueEntriesCLips",
       "1 clips for 2 opening dialogue entries"},
      {S::Warning, trails, "t-broken", "TrajetImages", "1 pictures for the details page's 3 slots"},
      {S::Warning, trails, "t-broken", "dialogueOut[0].sentences", "the entry has no sentence"},
      {S::Error, items, "c-stray", "listParent", "trail \"t-other\" does not list this item"},
      {S::Warning, items, "l-untyped", "ARType_",
       "is Devuvuv on a LettreSO; the hunt expects Lettre"},
      {S::Warning, items, "c-quiz", "Answer", "no option of the quiz equals the answer"},
      {S::Error, wardrobe, "w-second", "uniqueID", "\"111111\" is already the id of \"w-first\""},
      {S::Error, wardrobe, "w-blank", "uniqueID",
       "not set (trailhunt content assign-ids gives one)"},
      {S::Error, wardrobe, "w-bone", "ItemBone", "7 is not an attachment point (0 to 4)"},
  };
  // Has to be an ASSERT: with fewer issues than expected, the loop would read past the end of the
  // report.
  ASSERT_EQ(report.issues.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // Adds the reported issue's text to any failure in this pass, so a shifted row can be
    // recognised at once.
    SCOPED_TRACE(report.issues[i].where.Text());
    EXPECT_EQ(report.issues[i].severity, expected[i].severity);
    EXPECT_EQ(report.issues[i].where,
              (engine::ContentError{expected[i].file, expected[i].entry, expected[i].field,
                                    expected[i].message}));
  }
  EXPECT_TRUE(report.HasErrors());

  // The loader logs its own faults; the checks log theirs by severity.
  EXPECT_EQ(log_.Texts(LogLevel::Error).size(), report.Errors().size());
  EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), report.Warnings().size());
  // Checks the complete line, with its prefix by severity and the order file, entry, field,
  // message.
  EXPECT_TRUE(log_.Contains(
      LogLevel::Warning,
      "Content warning: trails/trails.json, entry \"t-broken\", field \"Fragments\": no lost "
      "cassette: completing the trail awards nothing"));
  EXPECT_TRUE(log_.Contains(
      LogLevel::Error,
      "Content error: wardrobe/items.json, entry \"w-second\", field \"uniqueID\": \"111111\" "
      "is already the id of \"w-first\""));
}

TEST_F(ContentDefinitions, WardrobeModelsAreRegisteredByTheirKeys) {
  Load("good");
  // Builds a model and registers it under the fez's key before the wardrobe does, as a scene with
  // its own model would.
  auto& existing = engine().Instantiation().BuildTemplate(
      []() -> engine::GameObject& { return engine::GameObject::Create("scene fez"); });
  engine::TemplateRegistry::Register("fixture/fez", existing);

  const auto added = game::WardrobeTemplates::Register(db_);
  // Register returns only the keys it added itself. "fixture/fez" was already taken and so does
  // not appear.
  EXPECT_EQ(added, (std::vector<std::string>{"fixture/fez-worn", "fixture/lamp"}));
  EXPECT_EQ(engine::TemplateRegistry::Get("fixture/fez"), &existing)
      << "a scene's own model is kept";

  // The worn model loads through its asset reference like any template.
  auto fez = db_.Get<WardrobeItemSO>("w-fez");
  auto load = fez->ItemObjectReference.LoadTemplateAsync();
  // The load completes asynchronously, so the engine has to run before the result can be read.
  ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }, 5, "the template load"));
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_EQ(load.Result()->name(), "Red Fez (worn)");
  // The item's plain model key leads to the template registered at the start of the test, not to
  // one built from the content.
  EXPECT_EQ(fez->ItemObject.Get(), &existing);
}

}  // namespace
