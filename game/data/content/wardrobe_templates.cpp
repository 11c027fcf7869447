#include "game/data/content/wardrobe_templates.h"

#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "game/data/content/wardrobe_item_so.h"

namespace game {

std::vector<std::string> WardrobeTemplates::Register(const engine::AssetDatabase& db) {
  std::vector<std::string> registered;
  auto add = [&](const std::string& key, const std::string& name) {
    if (key.empty() || engine::TemplateRegistry::Get(key)) return;
    engine::TemplateRegistry::GetOrBuild(
        key, [&]() -> engine::GameObject& { return engine::GameObject::Create(name); });
    registered.push_back(key);
  };
  for (const auto& item : db.All<WardrobeItemSO>()) {
    add(item->ItemObject.key(), item->ItemName + " (model)");
    add(item->ItemObjectReference.key(), item->ItemName + " (worn)");
  }
  return registered;
}

}  // namespace game
