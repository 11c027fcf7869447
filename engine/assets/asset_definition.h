// The base of every content definition (a trail, a collectible, a
// character, ...). The content loader fills these fields for each entry it
// reads; the rest belongs to the definition type. Definitions are read-only
// once loaded and shared by reference for the whole run.
#pragma once

#include <string>

namespace engine {

class AssetDefinition {
 public:
  virtual ~AssetDefinition() = default;

  std::string id;    // unique across the content folder; what references name
  std::string name;  // the asset name, as log lines and notifications show it
  std::string type;  // the registered type the entry was read as
  std::string file;  // the content file it came from, relative to the folder
};

}  // namespace engine
