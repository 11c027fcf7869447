#include "scenes/scene_list.h"

#include "game/data/content/wardrobe_templates.h"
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

engine::Status SceneList::Open(engine::Engine& engine) {
  game::RegisterWardrobeTemplates();
  Install(engine);
  engine.Scenes().LoadScene(0, engine::LoadSceneMode::Single);
  return engine::Ok();
}

}  // namespace scenes
