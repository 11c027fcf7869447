// A tap-to-dismiss overlay: raises onStart before its first frame, and on
// the first key press or tap raises Cevent and removes its own object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class DialogOnClick : public engine::Component {
 public:
  std::vector<std::string> sentences;  // authored with the overlay; not read here
  engine::Event<> Cevent;
  engine::Event<> onStart;

  void Start() override;
  void Update() override;

  // A key press, mouse press or touch began in this frame.
  static bool PressBeganThisFrame();
};

}  // namespace game
