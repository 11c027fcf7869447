// Types one text into a label, a character (code point) at a time with a
// pause of typeSpeed after each, then raises onTypewriterFinished. Starting
// again while typing restarts from an empty label.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

class Typewriter : public engine::Component {
 public:
  engine::Ref<engine::Text> textMeshPro;
  std::string fullText;
  float typeSpeed = 0.05f;
  bool startOnLoad = true;
  engine::Event<> onTypewriterFinished;
  // A copy does not share the original's typing routine.
  engine::NotCopied<engine::RoutineHandle> typewriterCoroutine;

  void Awake() override;
  void Start() override;

  void StartTyping();
  void SetTextAndStart(const std::string& newText);

  // The characters of UTF-8 text, each as its own UTF-8 piece. A byte that
  // does not begin a valid sequence counts as one character.
  static std::vector<std::string_view> Characters(std::string_view utf8);

 private:
  engine::Routine TypeText();
};

}  // namespace game
