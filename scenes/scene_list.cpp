#include "scenes/scene_list.h"

#include "engine/render/layer_mask.h"
#include "scenes/kit/editable_fields.h"
#include "scenes/minigames/mini_games_stage.h"

namespace scenes {

std::vector<engine::SceneEntry> SceneList::Entries() {
  return {
      {kSignIn, &BuildSignInScene},       {kCharacterSelection, &BuildCharacterSelectionScene},
      {kGame, &BuildGameScene},           {kLoading, &BuildLoadingScene},
      {kMiniGames, &BuildMiniGamesScene},
  };
}

void SceneList::Install(engine::Engine& engine) {
  EditableFields::RegisterKitFields();
  engine::LayerMask::SetLayerName(kMiniGamesLayer, kMiniGamesLayerName);
  engine.Scenes().SetBuildList(Entries());
}

}  // namespace scenes
