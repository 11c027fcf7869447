// The content tool behind `trailhunt content assign-ids`: every wardrobe
// item (type "WardrobeItemSO") of a content folder whose uniqueID is absent
// or empty gets a random id from 100000 up to, not including, 999999,
// written back into its file (field order and the other entries kept; the
// file replaced atomically), with the log line "Assigned new UniqueID <id>
// to WardrobeItemSO: <name>". Items with an id keep it; ids are not checked
// for collisions (the content check reports those). Files are found as the
// content loader finds them; a file that cannot be read or written is
// reported and left as it was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace game {

struct WardrobeIdAssignment {
  int assigned = 0;
  std::vector<std::string> errors;  // one line per file left unchanged
};

class WardrobeIdAssigner {
 public:
  static WardrobeIdAssignment Run(const std::filesystem::path& content_dir,
                                  engine::Random& random = engine::Random::Default());
};

inline WardrobeIdAssignment AssignWardrobeIds(const std::filesystem::path& content_dir) {
  return WardrobeIdAssigner::Run(content_dir);
}

}  // namespace game
