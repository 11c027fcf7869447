// The character chooser: shows the character the player picks (name, age,
// origin, portrait), records the confirmed one in the profile as its
// position in the list counted from 1, and moves on to the next scene,
// with or without a pick.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/content/character_so.h"

namespace game {

class CharacterSelection : public engine::Component {
 public:
  using Character = std::shared_ptr<const game::CharacterSO>;

  // Editor-set: the playable characters, in the order that numbers them.
  std::vector<Character> CharacterSO;
  // The last pick; none until the player picks.
  Character currentSelectedCharacter;
  engine::Ref<engine::Text> CharacterNameText;
  engine::Ref<engine::Text> CharacterAgeText;
  engine::Ref<engine::Text> CharacterOriginText;
  engine::Ref<engine::Image> CharacterSprite;

  void ChooseCharacter(Character _char);
  void ConfirmChoice();
};

}  // namespace game
