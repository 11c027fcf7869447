/*
 * Reveals a text piece by piece from a coroutine. StartTyping stops a run in progress before
 * starting the next, and typewriterCoroutine holds the handle of the current run, or an empty one
 * when none is typing.
 */
#include "game/shell/typewriter.h"

#include "engine/core/game_object.h"

namespace game {

void Typewriter::Awake() {
  if (!textMeshPro) textMeshPro = GetComponent<engine::Text>();
}

void Typewriter::Start() {
  if (startOnLoad) StartTyping();
}

void Typewriter::StartTyping() {
  if (typewriterCoroutine) StopCoroutine(typewriterCoroutine);
  typewriterCoroutine = StartCoroutine(TypeText());
  // An empty text has no pause, so the routine can end inside StartCoroutine; the finished handle
  // just stored is then dropped.
  if (!typewriterCoroutine->IsRunning()) typewriterCoroutine = engine::RoutineHandle();
}

void Typewriter::SetTextAndStart(const std::string& newText) {
  fullText = newText;
  StartTyping();
}

engine::Routine Typewriter::TypeText() {
  if (textMeshPro) textMeshPro->text.clear();
  // The pieces are views into this copy, which stays in the coroutine's frame, so changing
  // fullText during typing cannot leave them dangling.
  const std::string text = fullText;
  for (std::string_view character : Characters(text)) {
    if (textMeshPro) textMeshPro->text += character;
    co_await engine::WaitForSeconds(typeSpeed);
  }
  // Cleared before the event, so a listener that starts a new text does not stop the routine that
  // is calling it.
  typewriterCoroutine = engine::RoutineHandle();
  onTypewriterFinished.Invoke();
}

std::vector<std::string_view> Typewriter::Characters(std::string_view utf8) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // A sequence cut off by the end of the text falls back to one byte, which also keeps the loop
    // below in range.
    if (i + length > utf8.size()) length = 1;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
        length = 1;
        break;
      }
    out.push_back(utf8.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace game
