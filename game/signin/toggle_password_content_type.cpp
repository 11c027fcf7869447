/*
 * Switches an input field between Password and Standard, then forces its label to redraw; without
 * a field it does nothing.
 */
#include "game/signin/toggle_password_content_type.h"

namespace game {

void TogglePasswordContentType::toggleContentType() {
  engine::InputField* field = _inputField.get();
  if (!field) return;
  using Type = engine::InputField::ContentType;
  field->SetContentType(field->contentType() == Type::Password ? Type::Standard : Type::Password);
  field->ForceLabelUpdate();
}

}  // namespace game
