/*
 * Checks the sign-up form and passes its values to Account, then changes the scene. Only the user
 * name is checked; the other fields go on as typed.
 */
#include "game/signin/account_creator.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "game/data/account.h"
#include "game/shell/custom_scene_manager.h"

namespace game {

namespace {

std::string TextOf(const engine::Ref<engine::InputField>& field) {
  return field ? field->text() : std::string();
}

// True for an empty text as well, since all_of over nothing holds. The cast matters because
// isspace is undefined for negative char values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

void AccountCreator::createAccountDatabase() {
  const std::string username = TextOf(usernameInputField);
  if (IsBlank(username)) {
    if (messageText) messageText->text = kBlankUsernameMessage;
    engine::Debug::LogWarning("Account creation refused: the user name is blank.");
    return;
  }
  // Typed 5, 11 and 1990 give "5/11/1990"; an unset field leaves its place empty between the
  // slashes.
  const std::string dateOfBirth =
      TextOf(dateInputField) + "/" + TextOf(monthInputField) + "/" + TextOf(yearInputField);
  if (Account::instance)
    Account::instance->SaveAccount(username, dateOfBirth, TextOf(locationInputField));
  else
    engine::Debug::LogError("Account creation: no Account in the scene; nothing was saved.");
  // Reached with or without an Account, so a missing one is logged but does not hold the player
  // here.
  CustomSceneManager::LoadNextScene();
}

}  // namespace game
