// The debug panel that types in the position GPSManager reports in debug
// mode: two fields, latitude and longitude, in the device's number format,
// and an apply button (wired to ApplyCoordinates before the first frame).
// Outside debug mode, or without a GPSManager, applying does nothing; a
// text that is no number changes nothing and logs a warning.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace game {

class GPSDebugUI : public engine::Component {
 public:
  engine::Ref<engine::InputField> latInput;
  engine::Ref<engine::InputField> lonInput;
  engine::Ref<engine::Button> applyButton;

  void Start() override;
  void ApplyCoordinates();
};

}  // namespace game
