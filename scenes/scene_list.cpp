/*
 * Ties the scene builders to the engine: the entries pair a name with a build function, Install
 * hands them over along with field registrations and layer names, and Open does this for the real
 * program.
 */
#include "scenes/scene_list.h"

#include "engine/render/layer_mask.h"
#include "game/data/content/wardrobe_templates.h"
#include "scenes/game/wardrobe_page.h"
#include "scenes/kit/editable_fields.h"
#include "scenes/minigames/mini_games_stage.h"

namespace scenes {

std::vector<engine::SceneEntry> SceneList::Entries() {
  // The position in this list is the build index, and Open loads index 0, so sign-in must stay
  // first.
  return {
      {kSignIn, &BuildSignInScene},       {kCharacterSelection, &BuildCharacterSelectionScene},
      {kGame, &BuildGameScene},           {kLoading, &BuildLoadingScene},
      {kMiniGames, &BuildMiniGamesScene},
  };
}

void SceneList::Install(engine::Engine& engine) {
  EditableFields::RegisterKitFields();
  engine::LayerMask::SetLayerName(kMiniGamesLayer, kMiniGamesLayerName);
  engine::LayerMask::SetLayerName(game::WardrobeTemplates::kPreviewLayer, kWardrobeLayerName);
  engine.Scenes().SetBuildList(Entries());
}

engine::Status SceneList::Open(engine::Engine& engine, bool open_scene_0) {
  game::RegisterWardrobeTemplates();
  Install(engine);
  // Must follow Install, since the index is looked up in the build list.
  if (open_scene_0) engine.Scenes().LoadScene(0, engine::LoadSceneMode::Single);
  return engine::Ok();
}

}  // namespace scenes
