/*
 * Picks one of Account's static identity values by the editor's choice and writes it to the label
 * once, so a value that changes later is not followed.
 */
#include "game/signin/account_variable_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/data/account.h"

namespace game {

void AccountVariableLoader::Start() {
  targetText = gameObject().GetComponent<engine::Text>();
  if (!targetText) {
    engine::Debug::LogError(
        "AccountVariableLoader: the text label (targetText) is not assigned on " +
        gameObject().name() + ".");
    return;
  }
  targetText->text = GetSelectedAccountValue();
}

std::string AccountVariableLoader::GetSelectedAccountValue() const {
  switch (variableToDisplay) {
    case AccountVariable::UserId:
      return Account::_userId;
    case AccountVariable::UserEmail:
      return Account::_userEmail;
    case AccountVariable::UserUsername:
      return Account::_userDisplayname;
    case AccountVariable::userTag:
      return Account::_userTag;
  }
  // The switch has no default, so a number outside the enumeration, which an int32_t can hold,
  // ends up here.
  return "Unknown";
}

}  // namespace game
