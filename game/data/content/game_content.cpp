/*
 * Turns content entries into the game's definition objects and then looks for faults that a single
 * entry cannot show. RegisterTypes hands the asset database one reader function per type; Load
 * registers them, lets the database read the folder, and passes the result to Check. The Check
 * functions write through one Checker into a shared issue list, so a fault found late never hides
 * an earlier one. Layer wraps the same path as a start-up step on the main database. Readers only
 * copy fields, and relations between objects are judged after the load, when references can be
 * followed.
 */
#include "game/data/content/game_content.h"

#include <map>
#include <memory>
#include <string>

#include "engine/assets/content_folder.h"
#include "engine/assets/content_reader.h"
#include "engine/assets/video_clip_asset.h"
#include "engine/core/log.h"
#include "game/data/content/ar_interactible_list.h"
#include "game/data/content/cassete_so.h"
#include "game/data/content/character_so.h"
#include "game/data/content/lettre_so.h"
#include "game/data/content/wardrobe_item_so.h"
#include "game/progression/achievements_so.h"
#include "game/shell/app_color_scheme_so.h"
#include "maps/coordinate_text.h"

namespace game {

namespace {

using engine::ContentReader;

// Maps the spelling used in the content to the enumerator. A new Difficulty value needs a row here
// before an entry can name it.
Difficulty ReadDifficulty(ContentReader& r, std::string_view field) {
  return r.GetEnum<Difficulty>(
      field,
      {{"Easy", Difficulty::Easy}, {"Medium", Difficulty::Medium}, {"Hard", Difficulty::Hard}});
}

// Keeps the records in file order. An entry without sentences is still added here, so that
// CheckDialogue can name it by its index.
std::vector<DialogueEntry> ReadDialogue(ContentReader& r, std::string_view field) {
  std::vector<DialogueEntry> entries;
  r.ForEachRecord(field, [&](ContentReader& record) {
    DialogueEntry entry;
    entry.characterIndex = record.GetInt("characterIndex");
    entry.sentences = record.GetTextList("sentences");
    entries.push_back(std::move(entry));
  });
  return entries;
}

// Fills the fields that cassettes and letters inherit from ARInteractibleSO. ReadCassette and
// ReadLetter both call it before reading their own fields, so a new shared field belongs here.
void ReadCollectible(ContentReader& r, ARInteractibleSO& item) {
  item.Reference = r.GetInt("Reference");
  item.ARType_ =
      r.GetEnum<ARType>("ARType_", {{"Devuvuv", ARType::Devuvuv}, {"Lettre", ARType::Lettre}});
  item.points = r.GetInt("points");
  item.xp = r.GetInt("xp");
  // The back link to the trail. The trail lists its items separately, and the two sides are
  // compared by CheckTrail and CheckCollectible.
  item.listParent = r.GetRef<ARInteractibleList>("listParent");
}

std::shared_ptr<ARInteractibleList> ReadTrail(ContentReader& r) {
  // Names the fields a trail entry must carry. The remaining fields are read without being
  // required, and some of them, such as the pictures and clips, are judged later by CheckTrail.
  r.Require({"TrajetName", "TrajetCoordinates", "cityName"});
  auto t = std::make_shared<ARInteractibleList>();
  t->TrajetName = r.GetText("TrajetName");
  t->TrajetCoordinates = r.GetText("TrajetCoordinates");
  t->TrajetDescription = r.GetText("TrajetDescription");
  t->TrajetDifficulty = ReadDifficulty(r, "TrajetDifficulty");
  t->TrajetImages = r.GetSpriteList("TrajetImages");
  // These three lists refer to the base class, so one list type can hold cassettes as well as
  // letters. Objects below needs its own type because WardrobeItemSO does not derive from
  // ARInteractibleSO.
  t->Devuvuv = r.GetRefList<ARInteractibleSO>("Devuvuv");
  t->Letters = r.GetRefList<ARInteractibleSO>("Letters");
  t->Fragments = r.GetRefList<ARInteractibleSO>("Fragments");
  t->Objects = r.GetRefList<WardrobeItemSO>("Objects");
  t->dialogueEntries = ReadDialogue(r, "dialogueEntries");
  t->dialogueEntriesCLips = r.GetClipList("dialogueEntriesCLips");
  t->dialogueOut = ReadDialogue(r, "dialogueOut");
  t->cityName = r.GetText("cityName");
  return t;
}

std::shared_ptr<CasseteSO> ReadCassette(ContentReader& r) {
  r.Require({"trackName"});
  auto c = std::make_shared<CasseteSO>();
  ReadCollectible(r, *c);
  c->_type = r.GetEnum<DevuvuvType>("_type", {{"Silver", DevuvuvType::Silver},
                                              {"Gold", DevuvuvType::Gold},
                                              {"Diamond", DevuvuvType::Diamond}});
  c->trackName = r.GetText("trackName");
  c->track = r.GetClip("track");
  c->trackLink = r.GetText("trackLink");
  c->coordinates = r.GetDoublePair("coordinates");
  c->sprite_ = r.GetReference("sprite_");
  // A locked cassette is the case in which CheckCollectible compares Answer with Options; for an
  // unlocked one the quiz fields are not checked.
  c->Locked = r.GetBool("Locked");
  c->Quiz = r.GetText("Quiz");
  c->Answer = r.GetText("Answer");
  c->Options = r.GetTextList("Options");
  c->lettre = r.GetRef<LettreSO>("lettre");
  return c;
}

std::shared_ptr<LettreSO> ReadLetter(ContentReader& r) {
  r.Require({"LettreName"});
  auto l = std::make_shared<LettreSO>();
  ReadCollectible(r, *l);
  l->LettreName = r.GetText("LettreName");
  l->Description = r.GetText("Description");
  l->track = r.GetClip("track");
  l->coordinates = r.GetDoublePair("coordinates");
  l->Content = r.GetText("Content");
  l->lettreSprite = r.GetReference("lettreSprite");
  return l;
}

std::shared_ptr<CharacterSO> ReadCharacter(ContentReader& r) {
  r.Require({"CharacterName"});
  auto c = std::make_shared<CharacterSO>();
  c->ref_ = r.GetText("ref_");
  c->CharacterSprite = r.GetSprite("CharacterSprite");
  c->CharacterName = r.GetText("CharacterName");
  c->CharacterAge = r.GetText("CharacterAge");
  c->CharacterOrigin = r.GetText("CharacterOrigin");
  return c;
}

std::shared_ptr<WardrobeItemSO> ReadWardrobeItem(ContentReader& r) {
  // uniqueID is not in this list on purpose of the flow: an item without one still loads, and
  // Check then reports it with the command that assigns ids.
  r.Require({"ItemName", "ItemObject", "ItemObjectReference"});
  auto w = std::make_shared<WardrobeItemSO>();
  w->uniqueID = r.GetText("uniqueID");
  w->ItemName = r.GetText("ItemName");
  w->ItemSprite = r.GetSprite("ItemSprite");
  w->a_ItemSprite = r.GetReference("a_ItemSprite");
  w->ItemObject = r.GetTemplate("ItemObject");
  w->ItemBone = r.GetInt("ItemBone");
  w->coordinates = r.GetDoublePair("coordinates");
  // The second argument matches the default in WardrobeItemSO, so an entry that leaves the field
  // out is wearable and its ItemBone is range-checked.
  w->isWearable = r.GetBool("isWearable", true);
  w->ItemObjectReference = r.GetReference("ItemObjectReference");
  return w;
}

// Collects issues in the order they are found. It holds a reference to the caller's vector, which
// must outlive it.
class Checker {
 public:
  explicit Checker(std::vector<ContentIssue>& out) : out_(out) {}

  void Error(const engine::AssetDefinition& d, std::string field, std::string message) {
    Add(ContentIssue::Severity::Error, d, std::move(field), std::move(message));
  }
  void Warning(const engine::AssetDefinition& d, std::string field, std::string message) {
    Add(ContentIssue::Severity::Warning, d, std::move(field), std::move(message));
  }

 private:
  void Add(ContentIssue::Severity severity, const engine::AssetDefinition& d, std::string field,
           std::string message) {
    // The inner braces build the ContentError from the definition's own file and id, so a check
    // supplies just the field and the message.
    out_.push_back({severity, {d.file, d.id, std::move(field), std::move(message)}});
  }
  std::vector<ContentIssue>& out_;
};

std::string Quote(const std::string& text) {
  return "\"" + text + "\"";
}

// Tells whether a trail names this very object, comparing addresses rather than ids. Unset
// references give no match for a real item.
bool Lists(const ARInteractibleList& trail, const ARInteractibleSO* item) {
  for (const auto* list : {&trail.Devuvuv, &trail.Letters, &trail.Fragments})
    for (const auto& ref : *list)
      if (ref.get() == item) return true;
  return false;
}

// Unset entries of a list (null in the file); a set id that names nothing
// is the loader's dangling-reference fault and is not reported twice.
template <class T>
void CheckListEntries(Checker& check, const ARInteractibleList& trail, const std::string& field,
                      const std::vector<engine::AssetRef<T>>& list) {
  // The index goes into the field name, so the second entry of Letters is reported as
  // "Letters[1]".
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].id().empty())
      check.Error(trail, field + "[" + std::to_string(i) + "]", "entry is not set");
}

void CheckDialogue(Checker& check, const ARInteractibleList& trail, const std::string& field,
                   const std::vector<DialogueEntry>& dialogue) {
  for (size_t i = 0; i < dialogue.size(); ++i)
    if (dialogue[i].sentences.empty())
      check.Warning(trail, field + "[" + std::to_string(i) + "].sentences",
                    "the entry has no sentence");
}

// Checks one trail against the objects it refers to. Faults that break the data are errors; gaps
// the game can run with are warnings.
void CheckTrail(Checker& check, const ARInteractibleList& trail) {
  // An empty text is passed over here because ReadTrail already requires the field; reporting it
  // again would double the fault.
  if (!trail.TrajetCoordinates.empty() && !maps::CoordinateText::TryParse(trail.TrajetCoordinates))
    check.Error(trail, "TrajetCoordinates",
                "not a \"lat, lon\" text: " + Quote(trail.TrajetCoordinates));
  CheckListEntries(check, trail, "Devuvuv", trail.Devuvuv);
  CheckListEntries(check, trail, "Letters", trail.Letters);
  CheckListEntries(check, trail, "Fragments", trail.Fragments);
  CheckListEntries(check, trail, "Objects", trail.Objects);

  // A collected cassette or letter evaluates the completion of its
  // listParent; one naming another trail (or none) never completes this one.
  for (const auto* list : {&trail.Devuvuv, &trail.Letters}) {
    // The loop variable points at one of two members, so comparing addresses tells which list it
    // is and gives the name for the message.
    const std::string field = list == &trail.Devuvuv ? "Devuvuv" : "Letters";
    for (size_t i = 0; i < list->size(); ++i) {
      // Null for an unset entry or an id that names nothing. Both are reported elsewhere, so the
      // test below skips them.
      const ARInteractibleSO* item = (*list)[i].get();
      if (item && item->listParent.get() != &trail)
        check.Warning(
            trail, field + "[" + std::to_string(i) + "]",
            Quote(item->id) + " names " +
                (item->listParent.id().empty() ? "no trail" : Quote(item->listParent.id())) +
                " as its listParent");
    }
  }
  if (trail.Fragments.empty())
    check.Warning(trail, "Fragments", "no lost cassette: completing the trail awards nothing");
  // Fewer clips than entries is a warning, while extra clips pass: 3 clips for 5 entries is
  // reported, 5 or 6 clips for 5 entries are not.
  if (trail.dialogueEntriesCLips.size() < trail.dialogueEntries.size())
    check.Warning(trail, "dialogueEntriesCLips",
                  std::to_string(trail.dialogueEntriesCLips.size()) + " clips for " +
                      std::to_string(trail.dialogueEntries.size()) + " opening dialogue entries");
  // The cast keeps the comparison unsigned on both sides. With 3 slots, a trail with 2 pictures is
  // reported and one with 4 is not.
  if (trail.TrajetImages.size() < static_cast<size_t>(GameContent::kTrailDetailsImageSlots))
    check.Warning(trail, "TrajetImages",
                  std::to_string(trail.TrajetImages.size()) + " pictures for the details page's " +
                      std::to_string(GameContent::kTrailDetailsImageSlots) + " slots");
  CheckDialogue(check, trail, "dialogueEntries", trail.dialogueEntries);
  CheckDialogue(check, trail, "dialogueOut", trail.dialogueOut);
}

// Looks at the link from the item's side: CheckTrail starts from the lists, this starts from
// listParent. An item without a parent passes the first test, since it may belong to no trail.
void CheckCollectible(Checker& check, const ARInteractibleSO& item) {
  if (const ARInteractibleList* parent = item.listParent.get(); parent && !Lists(*parent, &item))
    check.Error(item, "listParent", "trail " + Quote(parent->id) + " does not list this item");

  // The class of the object decides the expected value: a LettreSO must say Lettre, and any other
  // collectible must say Devuvuv.
  const ARType expected = dynamic_cast<const LettreSO*>(&item) ? ARType::Lettre : ARType::Devuvuv;
  if (item.ARType_ != expected)
    check.Warning(item, "ARType_",
                  "is " + ToString(item.ARType_) + " on a " + item.type + "; the hunt expects " +
                      ToString(expected));

  if (const auto* cassette = dynamic_cast<const CasseteSO*>(&item); cassette && cassette->Locked) {
    bool answerable = false;
    // The comparison is exact, so the answer "fes" does not match the option "Fes". An empty
    // option list leaves the flag false and is reported as well.
    for (const auto& option : cassette->Options)
      answerable = answerable || option == cassette->Answer;
    if (!answerable) check.Warning(item, "Answer", "no option of the quiz equals the answer");
  }
}

}  // namespace

// Returns copies in report order. Together with Warnings it splits the list in two, since each
// issue is either an error or not.
std::vector<ContentIssue> ContentReport::Errors() const {
  std::vector<ContentIssue> out;
  for (const auto& issue : issues)
    if (issue.IsError()) out.push_back(issue);
  return out;
}

std::vector<ContentIssue> ContentReport::Warnings() const {
  std::vector<ContentIssue> out;
  for (const auto& issue : issues)
    if (!issue.IsError()) out.push_back(issue);
  return out;
}

// The strings are the type names that entries use, so renaming one here breaks the content files
// that spell it the old way.
void GameContent::RegisterTypes(engine::AssetDatabase& db) {
  db.RegisterType<ARInteractibleList>("ARInteractibleList", ReadTrail);
  db.RegisterType<CasseteSO>("CasseteSO", ReadCassette);
  db.RegisterType<LettreSO>("LettreSO", ReadLetter);
  db.RegisterType<CharacterSO>("CharacterSO", ReadCharacter);
  db.RegisterType<WardrobeItemSO>("WardrobeItemSO", ReadWardrobeItem);
}

std::vector<ContentIssue> GameContent::Check(const engine::AssetDatabase& db) {
  std::vector<ContentIssue> issues;
  Checker check(issues);
  for (const auto& trail : db.All<ARInteractibleList>()) CheckTrail(check, *trail);
  // Asking for the base class covers cassettes and letters in one pass; CheckCollectible then
  // tells them apart by dynamic_cast.
  for (const auto& item : db.All<ARInteractibleSO>()) CheckCollectible(check, *item);

  // Maps each uniqueID to the first item seen with it. If three items share one id, the second and
  // third are reported, both against the first, because emplace does not replace an existing
  // owner.
  std::map<std::string, std::string> owner_of_id;
  for (const auto& item : db.All<WardrobeItemSO>()) {
    if (item->uniqueID.empty()) {
      check.Error(*item, "uniqueID", "not set (trailhunt content assign-ids gives one)");
    } else if (auto [it, fresh] = owner_of_id.emplace(item->uniqueID, item->id); !fresh) {
      check.Error(*item, "uniqueID",
                  Quote(item->uniqueID) + " is already the id of " + Quote(it->second));
    }
    // With 5 attachment points the valid range is 0 to 4, so -1 and 5 are both errors. An item
    // that is not wearable is never attached, and its bone is ignored.
    if (item->isWearable && (item->ItemBone < 0 || item->ItemBone >= kAvatarAttachmentPoints))
      check.Error(*item, "ItemBone",
                  std::to_string(item->ItemBone) + " is not an attachment point (0 to " +
                      std::to_string(kAvatarAttachmentPoints - 1) + ")");
  }
  return issues;
}

engine::StartupLayer GameContent::Layer(std::filesystem::path root, ContentReport* report) {
  engine::StartupLayer layer;
  layer.name = "the content";
  // The layer may be opened after this function has returned, so the path is moved into the
  // lambda. The report is kept as a bare pointer: it must not be null and must still exist when
  // the layer opens.
  layer.open = [root = std::move(root), report] {
    engine::ContentFolder::SetRoot(root);
    engine::AssetDatabase& db = engine::AssetDatabase::Main();
    // These registrations come before Load, so that the database knows these types when it meets
    // their entries. Load adds the five types of this class itself.
    AppColorSchemeSO::Register(db);
    AchievementsSO::Register(db);
    engine::VideoClipAsset::Register(db);
    *report = Load(db, root);
    return engine::Ok();
  };
  return layer;
}

ContentReport GameContent::Load(engine::AssetDatabase& db, const std::filesystem::path& root) {
  RegisterTypes(db);
  ContentReport report;
  // Loader faults are added without a log line, since the loader writes its own; only the faults
  // from Check are logged below.
  for (const auto& error : db.Load(root))
    report.issues.push_back({ContentIssue::Severity::Error, error});
  for (auto& issue : Check(db)) {
    if (issue.IsError())
      engine::Debug::LogError("Content error: " + issue.where.Text());
    else
      engine::Debug::LogWarning("Content warning: " + issue.where.Text());
    // Moved last, because the log lines above still read the issue's text.
    report.issues.push_back(std::move(issue));
  }
  return report;
}

}  // namespace game
