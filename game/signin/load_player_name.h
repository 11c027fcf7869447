// Shows the user name kept on the device ("UserUsername") once, when it
// starts; later changes reach it only through UpdatePlayerName.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class LoadPlayerName : public engine::Component {
 public:
  engine::Ref<engine::Text> playerNameText;  // editor-set

  void Start() override;
  void UpdatePlayerName(const std::string& newName);
};

}  // namespace game
