// The game's content types and their checks. RegisterTypes teaches an
// AssetDatabase the five content classes of the game (trails, cassettes,
// letters, characters, wardrobe items; the file and entry "type" names are
// the class names, and fields are spelt as the classes spell them). Load
// reads a content folder with them and then checks what the game's readers
// rely on but a single entry cannot show: lists and listParent agreeing,
// trails with a lost cassette, a voice clip per opening line, enough
// pictures for the details page, distinct wardrobe ids. Every fault names
// its file, entry and field; errors are logged as "Content error: ...",
// warnings as "Content warning: ...". Nothing here stops a load.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_error.h"
#include "engine/core/startup_layer.h"

namespace game {

struct ContentIssue {
  enum class Severity { Warning, Error };
  Severity severity = Severity::Error;
  engine::ContentError where;

  bool IsError() const { return severity == Severity::Error; }
  bool operator==(const ContentIssue&) const = default;
};

struct ContentReport {
  std::vector<ContentIssue> issues;  // the loader's faults first, then the checks'

  std::vector<ContentIssue> Errors() const;
  std::vector<ContentIssue> Warnings() const;
  bool HasErrors() const { return !Errors().empty(); }
};

class GameContent {
 public:
  // Picture slots of the trail details page; a trail with fewer pictures
  // leaves slots empty and is warned about.
  static constexpr int kTrailDetailsImageSlots = 3;
  // Attachment points of the avatar, indexed by a wearable's ItemBone.
  static constexpr int kAvatarAttachmentPoints = 5;

  static void RegisterTypes(engine::AssetDatabase& db);
  // Registers the types, reads root into db, checks it, and logs each fault
  // the checks find (the loader logs its own).
  static ContentReport Load(engine::AssetDatabase& db, const std::filesystem::path& root);
  // The checks alone, over what db holds; logs nothing.
  static std::vector<ContentIssue> Check(const engine::AssetDatabase& db);
  // The game's content for a run, as a start-up layer: makes root the
  // content folder (engine::ContentFolder) and loads it into the main asset
  // database with every definition type of the game, the colour schemes and
  // the achievements too; the report goes to *report. Faults are logged and
  // reported, and the layer still opens: the caller decides what a content
  // error means.
  static engine::StartupLayer Layer(std::filesystem::path root, ContentReport* report);
};

}  // namespace game
