// Templates ("prefabs") by key, so content can name one (a wardrobe item's
// model) and an asset reference can load it. A template is built once with
// Instantiator::BuildTemplate (engine/core/instantiator.h) and never runs; Instantiate copies it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class TemplateRegistry {
 public:
  // Registers (or replaces) the template under key.
  static void Register(const std::string& key, GameObject& template_root);
  // nullptr when no live template has that key.
  static GameObject* Get(const std::string& key);
  // The registered template, or one built now with builder and registered.
  static GameObject& GetOrBuild(const std::string& key, const std::function<GameObject&()>& builder);
  static std::vector<std::string> Keys();
  static void Clear();
};

}  // namespace engine
