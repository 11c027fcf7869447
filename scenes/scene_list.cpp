#include "scenes/scene_list.h"

#include "scenes/kit/editable_fields.h"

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
  engine.Scenes().SetBuildList(Entries());
}

}  // namespace scenes
