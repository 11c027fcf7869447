// The state of one content load, shared by the database and the readers of
// its entries: the report, the media loaded so far and the references still
// to resolve. Internal to engine/assets.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/content_error.h"
#include "engine/core/result.h"

namespace engine {

class AudioClip;
class Sprite;

struct ContentLoad {
  struct PendingRef {
    std::shared_ptr<detail::AssetRefSlot> slot;
    ContentError where;  // the referring field; message empty
    bool (*check)(const AssetDefinition&);
  };

  std::filesystem::path root;
  std::vector<ContentError> errors;
  // Each load's result, by path as written.
  std::map<std::string, Result<std::shared_ptr<Sprite>>> sprites;
  std::map<std::string, Result<std::shared_ptr<AudioClip>>> clips;
  std::vector<PendingRef> refs;
};

}  // namespace engine
