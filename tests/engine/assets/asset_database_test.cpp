/*
 * Drives AssetDatabase and ContentFolder with real files on disk, then checks the objects that
 * were loaded and the faults that were reported. The base fixture registers the test types before
 * a test calls Load, since entries are matched to factories by type name. One test reads a folder
 * of broken content from the source tree; the fixture derived from it lets the other tests write
 * their own folder. Load reads the files first and resolves references between entries afterwards,
 * so a fault's place in the list depends on both file order and read order.
 */
#include "engine/assets/asset_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/content_folder.h"
#include "tests/engine/assets/content_files.h"
#include "tests/engine/assets/test_definitions.h"
#include "tests/support/game_fixture.h"

namespace {

using assets_test::Cassette;
using assets_test::Grade;
using assets_test::Item;
using assets_test::Letter;
using assets_test::Trail;
using engine::AssetDatabase;
using engine::ContentError;
using engine::ContentFolder;
using engine::Error;
using engine::LogLevel;

// GoogleTest builds a new fixture object for each test, so db_ starts without the entries and
// errors of the test before.
class AssetDatabaseTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    // This override hides the base version, so the base setup runs only because it is called here.
    GameFixture::SetUp();
    assets_test::RegisterTestTypes(db_);
  }
  AssetDatabase db_;
};

TEST_F(AssetDatabaseTest, BrokenFolderReportsEveryFaultInOnePass) {
  const auto root = testing_support::SourceDir() / "tests/fixtures/content_broken";
  const auto& errors = db_.Load(root);

  struct Expected {
    std::string file, entry, field, message;
  };
  const std::string cassettes = "collectibles/cassettes.json";
  const std::string trails = "trails/trails.json";
  // In the order found: file by file, then the references once all are read.
  const std::vector<Expected> expected = {
      {cassettes, "c-mistyped", "points", "expected a whole number, found text"},
      {cassettes, "c-mistyped", "grade",
       "unknown value \"Platinum\" (one of Silver, Gold, Diamond)"},
      {cassettes, "c-missing", "trackName", "missing field"},
      {cassettes, "c-media", "sprite",
       "unreadable image: \"sprites/broken.png\" is not a readable image: not a PNG or JPEG image"},
      {cassettes, "c-media", "pictures[0]",
       "unreadable image: no content file \"sprites/missing.png\""},
      {cassettes, "c-media", "pictures[1]",
       "unreadable image: content path leaves the content folder: \"../outside.png\""},
      {cassettes, "c-media", "track", "unreadable clip: \"clips/broken.wav\" is not a readable"},
      {cassettes, "c-typo", "pionts", "unknown field"},
      {cassettes, "entries[6]", "id", "missing field"},
      {"misc/truncated.json", "", "", "not valid JSON: "},
      {trails, "c-good", "id", "id already used in collectibles/cassettes.json"},
      {trails, "t-typo", "type", "unknown type \"Trial\""},
      {cassettes, "c-dangling", "trail", "no entry has the id \"t-nowhere\""},
      {cassettes, "c-dangling", "lettre",
       "\"c-good\" is a Cassette, which this field cannot refer to"},
  };
  // Stops the test on a size mismatch, because the loop below indexes errors by positions taken
  // from expected.
  ASSERT_EQ(errors.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(errors[i].Text());
    EXPECT_EQ(errors[i].file, expected[i].file);
    EXPECT_EQ(errors[i].entry, expected[i].entry);
    EXPECT_EQ(errors[i].field, expected[i].field);
    // rfind with position 0 can match only at the very start, so this is a prefix test. It lets an
    // expected text such as "not valid JSON: " stop before the detail that follows it.
    EXPECT_EQ(errors[i].message.rfind(expected[i].message, 0), 0u) << errors[i].message;
  }

  // One error line each, naming file, entry and field.
  const auto logged = log_.Texts(LogLevel::Error);
  ASSERT_EQ(logged.size(), expected.size());
  // Indexes into the log follow the expected list: 2 is the missing trackName and 9 is the
  // truncated file. Inserting a fault above either one shifts both.
  EXPECT_EQ(logged[2],
            "Content error: collectibles/cassettes.json, entry \"c-missing\", field \"trackName\": "
            "missing field");
  // A fault of a whole file has neither entry nor field, and the log line then leaves those parts
  // out instead of printing empty quotes.
  EXPECT_EQ(logged[9].rfind("Content error: misc/truncated.json: not valid JSON: ", 0), 0u);

  // Entries with bad fields are kept at their defaults; the others are left out.
  auto mistyped = db_.Get<Cassette>("c-mistyped");
  ASSERT_NE(mistyped, nullptr);
  EXPECT_EQ(mistyped->points, 0);
  // The bad points and grade of this entry do not stop its remaining fields from being read.
  EXPECT_EQ(mistyped->trackName, "Chaabi");
  auto media = db_.Get<Cassette>("c-media");
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(media->sprite, nullptr);
  EXPECT_EQ(media->track, nullptr);
  // Each picture that fails to load leaves a null in its place, so the list keeps its length of
  // two and later positions do not shift.
  EXPECT_EQ(media->pictures, (std::vector<std::shared_ptr<engine::Sprite>>{nullptr, nullptr}));
  auto dangling = db_.Get<Cassette>("c-dangling");
  ASSERT_NE(dangling, nullptr);
  // An unresolved reference tests false yet still holds the id it was given, which the next check
  // reads back.
  EXPECT_FALSE(dangling->trail);
  EXPECT_EQ(dangling->trail.id(), "t-nowhere");
  // The id exists here but belongs to a Cassette, so the reference to a Letter stays empty instead
  // of pointing to the wrong type.
  EXPECT_FALSE(dangling->lettre);
  EXPECT_EQ(db_.Get<Trail>("t-typo"), nullptr);
  EXPECT_EQ(db_.Find("t-cut"), nullptr);
  // The first of two entries with one id stays.
  EXPECT_NE(db_.Get<Cassette>("c-good"), nullptr);
  // The cassette's file comes before the trails file in load order, so this link can be filled in
  // only after both are read.
  EXPECT_EQ(db_.Get<Cassette>("c-good")->trail->title, "Medina");
  // Item itself is never registered as a type. All matches entries through their base class, so
  // cassettes and letters count and trails do not.
  EXPECT_EQ(db_.All<Item>().size(), 6u);
}

class ContentFolderTest : public AssetDatabaseTest {
 protected:
  // The folder sits one level below cloud_dir_, which leaves room to put files beside it that are
  // outside the content root.
  std::filesystem::path root() const { return cloud_dir_.path() / "content"; }
  void Write(const std::string& relative, const std::string& text) {
    assets_test::WriteFile(root() / relative, text);
  }
};

TEST_F(ContentFolderTest, ReferencesResolveAcrossFilesAndMediaLoadOnce) {
  // A type given beside the entries applies to the whole list. The next file mixes cassettes and
  // letters, so there each entry states its own type.
  Write("trails/medina.json", R"({"type": "Trail", "entries": [
      {"id": "t-medina", "name": "Medina walk", "title": "Medina", "rating": 4.5, "tint": [1, 0.5, 0],
       "items": ["c-gnawa", "l-first", null], "model": "TrailModel",
       "clips": ["clips/intro.wav", "clips/intro.wav"],
       "dialogue": [{"speaker": 1, "sentences": ["Salam", "Follow me"]}, {"speaker": 0}]}]})");
  Write("collectibles/items.json", R"({"entries": [
      {"type": "Cassette", "id": "c-gnawa", "trackName": "Gnawa", "points": 10, "trail": "t-medina",
       "grade": "Gold", "coordinates": [31.62, -7.98], "lettre": "l-first",
       "sprite": "sprites/gnawa.png", "pictures": ["sprites/gnawa.png", null],
       "picture": "sprites/gnawa.png"},
      {"type": "Letter", "id": "l-first", "points": 5, "trail": "t-medina", "content": "Dear",
       "locked": true}]})");
  // Uses the other accepted spellings: grade as the enum's number, where 2 gives Diamond, and
  // coordinates as an object with x and y instead of a two-number list.
  Write("collectibles/more.json", R"({"type": "Cassette", "entries": [
      {"id": "c-rai", "trackName": "Rai", "grade": 2, "coordinates": {"x": 1.5, "y": -2}}]})");
  assets_test::WritePng(root() / "sprites/gnawa.png", 4, 2, 200);
  assets_test::WriteWav(root() / "clips/intro.wav", 800, 8000);

  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // error list.
  EXPECT_TRUE(db_.Load(root()).empty()) << db_.errors().front().Text();
  EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());

  auto trail = db_.Get<Trail>("t-medina");
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->name, "Medina walk");
  EXPECT_EQ(trail->file, "trails/medina.json");
  EXPECT_FLOAT_EQ(trail->rating, 4.5f);
  EXPECT_FLOAT_EQ(trail->target, 1.0f);  // absent: the type's default
  // Three numbers in the JSON leave the fourth channel, alpha, at 1.
  EXPECT_EQ(trail->tint, engine::Color(1, 0.5f, 0, 1));
  // This test registers no template under that name and the load still reports no fault: the field
  // keeps the key and does not look it up.
  EXPECT_EQ(trail->model.key(), "TrailModel");
  ASSERT_EQ(trail->dialogue.size(), 2u);
  EXPECT_EQ(trail->dialogue[0].speaker, 1);
  EXPECT_EQ(trail->dialogue[0].sentences, (std::vector<std::string>{"Salam", "Follow me"}));
  EXPECT_TRUE(trail->dialogue[1].sentences.empty());

  // A list through the base type holds both kinds; the cycle trail <-> item resolves.
  auto cassette = db_.Get<Cassette>("c-gnawa");
  auto letter = db_.Get<Letter>("l-first");
  ASSERT_NE(cassette, nullptr);
  ASSERT_NE(letter, nullptr);
  ASSERT_EQ(trail->items.size(), 3u);
  // Comparing addresses shows that a reference leads to the very object the database hands out,
  // not to a second copy.
  EXPECT_EQ(trail->items[0].get(), cassette.get());
  EXPECT_EQ(trail->items[1].get(), letter.get());
  // A null in the list is accepted without a fault and keeps its slot as an empty reference, which
  // is why the size above is 3.
  EXPECT_FALSE(trail->items[2]);
  EXPECT_EQ(cassette->trail.get(), trail.get());
  EXPECT_EQ(cassette->lettre.get(), letter.get());
  EXPECT_EQ(cassette->name, "c-gnawa");  // no name: the id
  EXPECT_EQ(cassette->grade, Grade::Gold);
  EXPECT_EQ(cassette->coordinates, (std::pair<double, double>{31.62, -7.98}));
  // The same path fills two kinds of field: sprite holds the loaded picture, while picture holds
  // only the key.
  EXPECT_EQ(cassette->picture.key(), "sprites/gnawa.png");
  EXPECT_TRUE(letter->locked);
  EXPECT_TRUE(letter->visible);
  auto rai = db_.Get<Cassette>("c-rai");
  EXPECT_EQ(rai->grade, Grade::Diamond);
  EXPECT_EQ(rai->coordinates, (std::pair<double, double>{1.5, -2.0}));
  EXPECT_FALSE(rai->trail);
  EXPECT_EQ(rai->points, 0);

  // One file is one picture or clip, however many fields name it.
  ASSERT_NE(cassette->sprite, nullptr);
  EXPECT_EQ(cassette->sprite->texture()->width(), 4);
  // The red byte 200 reads as 200/255, about 0.784. The tolerance is below one byte step of about
  // 0.0039, so a value off by one would fail.
  EXPECT_NEAR(cassette->sprite->texture()->GetPixel(0, 0).r, 200.0f / 255, 1e-3);
  EXPECT_EQ(cassette->pictures[0], cassette->sprite);
  EXPECT_EQ(cassette->pictures[1], nullptr);
  ASSERT_EQ(trail->clips.size(), 2u);
  ASSERT_NE(trail->clips[0], nullptr);
  EXPECT_EQ(trail->clips[0]->samples(), 800);
  EXPECT_EQ(trail->clips[0], trail->clips[1]);

  // Typed lookups: a wrong type reads as none; All keeps load order.
  EXPECT_EQ(db_.Get<Letter>("c-gnawa"), nullptr);
  const auto items = db_.All<Item>();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->id, "c-gnawa");
  EXPECT_EQ(items[1]->id, "l-first");
  EXPECT_EQ(items[2]->id, "c-rai");
}

TEST_F(ContentFolderTest, MistypedFieldsOfEveryKindAreReportedAndRecordsNameTheirIndex) {
  // Some values have nearly the right shape: the tint has three numbers but 2 is above 1, and the
  // speaker 1.5 is a number but not a whole one. The second trail shows that empty text is a fault
  // in a reference list, unlike null.
  Write("trails/bad.json", R"({"type": "Trail", "entries": [
      {"id": "t", "title": 3, "rating": "high", "target": "all", "tint": [2, 0, 0], "items": "c-1", "model": false,
       "clips": [7], "dialogue": [{"speaker": 1.5, "sentences": ["a", 2], "mood": "sad"}, "x"]},
      {"id": "t2", "items": [42, ""]}]})");
  // 3000000000 is a whole number but above 2147483647, the largest 32-bit signed value, so it is
  // reported as out of range and not as mistyped.
  Write("collectibles/bad.json", R"({"type": "Cassette", "entries": [
      {"id": "c", "trackName": "x", "points": 3000000000, "coordinates": [1], "grade": true}]})");
  db_.Load(root());
  // Mistyped fields read as the type's defaults.
  EXPECT_FLOAT_EQ(db_.Get<Trail>("t")->target, 1.0f);
  EXPECT_EQ(db_.Get<Trail>("t")->title, "");
  std::vector<std::string> faults;
  for (const auto& e : db_.errors()) faults.push_back(e.entry + " " + e.field + ": " + e.message);
  // The collectibles folder comes first although it was written second. Within an entry the faults
  // follow the order in which the factory reads fields, not the order in the JSON: dialogue is
  // reported before clips and model, though model and clips stand first in the text.
  EXPECT_EQ(faults,
            (std::vector<std::string>{
                "c points: number out of the 32-bit range",
                "c grade: expected a name or a number, found true or false",
                "c coordinates: expected two numbers, [x, y], found a list",
                "t title: expected text, found a number",
                "t rating: expected a number, found text",
                "t target: expected a number, found text",
                "t tint: expected a colour, [r, g, b] or [r, g, b, a] from 0 to 1, found a list",
                "t items: expected a list, found text",
                "t dialogue[0].speaker: expected a whole number, found a number",
                "t dialogue[0].sentences[1]: expected text, found a number",
                "t dialogue[0].mood: unknown field",
                "t dialogue[1]: expected an object, found text",
                "t clips[0]: expected the path of a clip, found a number",
                "t model: expected text, found true or false",
                "t2 items[0]: expected the id of an entry, found a number",
                "t2 items[1]: expected the id of an entry, found empty text",
            }));
}

TEST_F(ContentFolderTest, MediaFoldersAndTopLevelFilesAreNotDefinitions) {
  // This is valid JSON but has no entries list, and its place directly under the root is what
  // keeps it from being read as definitions.
  Write("gazetteer.json", R"({"cities": []})");
  // The text would give a "not valid JSON" error if the file were opened as definitions, so an
  // empty error list proves that it was skipped. The notes.txt file does the same for the
  // extension.
  Write("sprites/atlas.json", "not json");
  Write("clips/list.json", "not json");
  Write("fonts/meta.json", "not json");
  Write("trails/notes.txt", "not json either");
  // Definition files are found at any depth below a folder, here three levels down.
  Write("trails/deep/er/t.json", R"({"type": "Trail", "entries": [{"id": "t"}]})");
  EXPECT_TRUE(db_.Load(root()).empty());
  EXPECT_NE(db_.Get<Trail>("t"), nullptr);

  // A missing folder is one error, not a crash.
  EXPECT_EQ(db_.Load(root() / "absent").size(), 1u);
  EXPECT_EQ(db_.Get<Trail>("t"), nullptr);  // a reload replaces what was held
}

TEST_F(ContentFolderTest, PathsCannotLeaveTheContentFolder) {
  assets_test::WritePng(root() / "sprites/ok.png", 1, 1, 0);
  // The file outside the root must exist; otherwise a refusal could be confused with a plain
  // missing file.
  assets_test::WritePng(cloud_dir_.path() / "secret.png", 1, 1, 0);
  // Neither link shows in the path text, which has no "..": only following the link reveals that
  // the target lies outside the root.
  std::filesystem::create_symlink(cloud_dir_.path() / "secret.png", root() / "sprites/link.png");
  std::filesystem::create_directory_symlink(cloud_dir_.path(), root() / "sprites/up");
  struct Case {
    const char* path;
    const char* kind;  // empty: resolves
  };
  // Leaving the folder, an absolute path, a backslash and an empty path are all invalid-argument.
  // Only a path that stays inside and names nothing is not-found. "sprites/../../secret.png" steps
  // back to the root and then one level above it.
  const Case cases[] = {
      {"sprites/ok.png", ""},
      {"sprites/./ok.png", ""},
      {"sprites/missing.png", "not-found"},
      {"../secret.png", "invalid-argument"},
      {"sprites/../../secret.png", "invalid-argument"},
      {"sprites/link.png", "invalid-argument"},
      {"sprites/up/secret.png", "invalid-argument"},
      {"/etc/passwd", "invalid-argument"},
      {"sprites\\ok.png", "invalid-argument"},
      {"", "invalid-argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto found = ContentFolder::Resolve(root(), c.path);
    EXPECT_EQ(found.ok(), std::string(c.kind).empty());
    // The error of a successful result has an empty kind, so the same comparison serves both
    // outcomes.
    EXPECT_EQ(found.error().Kind(), c.kind);
  }
  auto sprite = ContentFolder::LoadSprite(root(), "sprites/ok.png");
  ASSERT_TRUE(sprite.ok()) << sprite.error().FullText();
  EXPECT_NE(*sprite, nullptr);
}

TEST_F(ContentFolderTest, FactoryThatThrowsOrRefusesLeavesItsEntryOut) {
  // The return type is spelled out because the body's only return statement is nullptr, from which
  // the lambda would otherwise deduce std::nullptr_t.
  db_.RegisterType<Letter>("Fragile", [](engine::ContentReader& r) -> std::shared_ptr<Letter> {
    r.GetRef<Trail>("trail");  // a reference of an entry left out is never resolved
    if (r.GetBool("refuse")) {
      r.Fail("refuse", "refused");
      return nullptr;
    }
    // Reached by entry "a", which has no refuse field, so GetBool gives false. Load turns the
    // exception into an error of that entry and goes on to "b".
    throw std::runtime_error("boom");
  });
  // Both entries point to a trail that does not exist. If their references were still resolved,
  // two more "no entry has the id" faults would appear in the list.
  Write("x/f.json", R"({"type": "Fragile", "entries": [
      {"id": "a", "trail": "nowhere"}, {"id": "b", "refuse": true, "trail": "nowhere"}]})");
  db_.Load(root());
  std::vector<std::string> faults;
  for (const auto& e : db_.errors()) faults.push_back(e.entry + " " + e.field + ": " + e.message);
  // The thrown error names no field, which leaves the space before the colon in "a : could not be
  // read".
  EXPECT_EQ(faults, (std::vector<std::string>{"a : could not be read: boom", "b refuse: refused"}));
  EXPECT_EQ(db_.Find("a"), nullptr);
  EXPECT_EQ(db_.Find("b"), nullptr);
}

}  // namespace
