// Shows one identity value of the signed-in player (id, e-mail, display
// name or tag) on the text label of its own object, once, when it starts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class AccountVariableLoader : public engine::Component {
 public:
  enum class AccountVariable : int32_t { UserId = 0, UserEmail = 1, UserUsername = 2, userTag = 3 };

  AccountVariable variableToDisplay = AccountVariable::UserId;  // editor-set
  // Taken from this object at start, whatever the editor set.
  engine::Ref<engine::Text> targetText;

  void Start() override;
  // "Unknown" for a value outside the enumeration.
  std::string GetSelectedAccountValue() const;
};

}  // namespace game
