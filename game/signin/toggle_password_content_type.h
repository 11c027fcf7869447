// A button beside a password field that shows the typed text plainly or
// masks it again; the field's label follows at once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/input_field.h"

namespace game {

class TogglePasswordContentType : public engine::Component {
 public:
  engine::Ref<engine::InputField> _inputField;  // editor-set

  // Masked becomes plain text; anything else becomes masked.
  void toggleContentType();
};

}  // namespace game
