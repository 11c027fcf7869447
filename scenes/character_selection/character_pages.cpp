/*
 * Builds the character chooser's canvas and connects it to one CharacterSelection component. The
 * content is made ready first, then the component gets its portrait and labels, then the character
 * list, from which the buttons are made. Taps on those buttons and on the confirm button go to
 * that component as persistent listeners.
 */
#include "scenes/character_selection/character_pages.h"

#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_folder.h"
#include "game/data/content/character_so.h"
#include "game/data/content/game_content.h"
#include "game/signin/character_selection.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

engine::GameObject& BuildCharacterPages() {
  engine::AssetDatabase& content = engine::AssetDatabase::Main();
  // Must precede the query for characters below, whose result decides how many buttons there are.
  // Content that is already loaded is left as it is.
  if (!content.loaded()) game::GameContent::Load(content, engine::ContentFolder::Root());

  engine::Canvas& canvas = SceneKit::ScreenCanvas("CharacterCanvas", 1);
  engine::CanvasGroup& page = SceneKit::Page("CharacterSelection", canvas.transform(),
                                             engine::Color(0.98f, 0.95f, 0.88f, 1));
  engine::Transform& screen = page.transform();
  SceneKit::Label("Title", screen, "Choose your character", {0, 760}, {1000, 140}, 64);
  auto& chooser = page.gameObject().AddComponent<game::CharacterSelection>();
  engine::Image& portrait =
      SceneKit::Panel("CharacterPortrait", screen, {0, 400}, {420, 420}, engine::Color::white);
  portrait.preserveAspect = true;
  // The portrait is a picture only, so it takes no part in hit tests for taps.
  portrait.raycastTarget = false;
  chooser.CharacterSprite = portrait;
  chooser.CharacterNameText = SceneKit::Label("CharacterName", screen, "", {0, 130}, {900, 90}, 56);
  chooser.CharacterAgeText = SceneKit::Label("CharacterAge", screen, "", {0, 40}, {900, 80}, 44);
  chooser.CharacterOriginText =
      SceneKit::Label("CharacterOrigin", screen, "", {0, -40}, {900, 80}, 44);

  chooser.CharacterSO = content.All<game::CharacterSO>();
  const int count = static_cast<int>(chooser.CharacterSO.size());
  for (int i = 0; i < count; ++i) {
    const auto& character = chooser.CharacterSO[i];
    // Two columns, filled left to right, with integer division giving the row: i = 3 goes to x =
    // 250, y = -200 - 160 = -360.
    const float x = (i % 2 == 0 ? -250.0f : 250.0f);
    const float y = -200.0f - 160.0f * static_cast<float>(i / 2);
    engine::Button& button = SceneKit::Button("Character" + std::to_string(i + 1), screen,
                                              character->CharacterName, {x, y}, {440, 130});
    // The listener carries the character itself, so the choice does not depend on the button's
    // name or number.
    button.onClick.AddPersistentListener(chooser, &game::CharacterSelection::ChooseCharacter,
                                         character);
  }
  engine::Button& confirm =
      SceneKit::Button("ConfirmCharacterButton", screen, "Confirm", {0, -780}, {600, 140});
  confirm.onClick.AddPersistentListener(chooser, &game::CharacterSelection::ConfirmChoice);
  return page.gameObject();
}

}  // namespace scenes
