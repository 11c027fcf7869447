/*
 * Builds the achievements page and hands its parts to an AchievementManager. The manager gets the
 * definitions from the asset database, the list's content transform as parent for the tiles, and a
 * tile template to make them from. No tile is placed in the list here, so the page starts with an
 * empty list.
 */
#include "scenes/game/achievements_page.h"

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "game/progression/achievement_item_ui.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/achievements_so.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;

// Used for both the list's row height and the template's own height, so the two stay equal. The
// icon is 20 smaller, 180 square.
constexpr float kTileHeight = 200;

GameObject& TileTemplate() {
  return engine::Engine::Current().Instantiation().BuildTemplate([]() -> GameObject& {
    GameObject& tile = GameObject::CreateWith<engine::RectTransform>("AchievementTile");
    tile.SetLayer(5);
    auto& rect = static_cast<engine::RectTransform&>(tile.transform());
    rect.SetSizeDelta({1000, kTileHeight});
    auto& group = tile.AddComponent<engine::CanvasGroup>();
    engine::Image& icon = SceneKit::Panel("Icon", tile.transform(), {0, 0},
                                          {kTileHeight - 20, kTileHeight - 20}, Color::white);
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    // The item refers to the icon and canvas group of its own tile, so both are made before it is
    // wired.
    auto& item = tile.AddComponent<game::AchievementItemUI>();
    item.iconImage = icon;
    item.canvasGroup = group;
    return tile;
  });
}

}  // namespace

GameObject& BuildAchievementsPage(engine::Transform& parent) {
  engine::CanvasGroup& group =
      SceneKit::Page("ACHIEVEMENTS PAGE", parent, Color(0.980f, 0.953f, 0.902f));
  engine::Transform& page = group.transform();
  SceneKit::Label("Title", page, "Achievements", {0, 780}, {900, 140}, 72);
  ScrollList list = SceneKit::List("AchievementList", page, {0, -80}, {1000, 1500}, kTileHeight);

  GameObject& managerObject = SceneKit::Group("AchievementManager", &page);
  auto& manager = managerObject.AddComponent<game::AchievementManager>();
  // Nothing here loads the content, unlike the character chooser, so the database must be filled
  // before this page is built.
  manager.achievementDefinitions = engine::AssetDatabase::Main().All<game::AchievementsSO>();
  manager.contentParent = list.content;
  manager.achievementItemPrefab = TileTemplate();
  return group.gameObject();
}

}  // namespace scenes
