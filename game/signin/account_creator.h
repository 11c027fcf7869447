// The account-creation form (page 3 of the sign-in scene): hands the user
// name, the date of birth (day/month/year joined as typed) and the location
// to Account, which writes the profile and draws the player tag, and opens
// the next scene at once without waiting for the write. A blank user name
// is refused with a message and the form stays: a profile without one
// would bring the player back here at every sign-in.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace game {

class AccountCreator : public engine::Component {
 public:
  static constexpr const char* kBlankUsernameMessage = "Please choose a user name.";

  // Editor-set.
  engine::Ref<engine::InputField> usernameInputField;
  engine::Ref<engine::InputField> dateInputField;
  engine::Ref<engine::InputField> monthInputField;
  engine::Ref<engine::InputField> yearInputField;
  engine::Ref<engine::InputField> locationInputField;
  // Where the form's refusal is shown; may be absent.
  engine::Ref<engine::Text> messageText;

  void createAccountDatabase();
};

}  // namespace game
