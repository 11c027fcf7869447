/*
 * Edits a UTF-8 string from the text typed each frame while the field is focused. Typed and set
 * text both pass through Change, which applies the limit, refreshes the label and then notifies.
 * Focus starts with a click and ends through DeactivateInputField, which reports the final text,
 * or through OnDisable, which clears it directly.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool Continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

void EraseLastCharacter(std::string& s) {
  if (s.empty()) return;
  // Steps back to the character's lead byte, so a two-byte "é" goes whole.
  size_t i = s.size() - 1;
  while (i > 0 && Continuation(static_cast<unsigned char>(s[i]))) --i;
  s.erase(i);
}

// U+20AC takes the three-byte branch and becomes E2 82 AC.
std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}
}  // namespace

std::string InputField::Limit(std::string text) const {
  if (characterLimit <= 0) return text;
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (Continuation(static_cast<unsigned char>(text[i]))) continue;
    // Reached only on the lead byte of the first character over the limit, so the cut never splits
    // a character: limit 3 turns "abcd" into "abc".
    if (count == static_cast<size_t>(characterLimit)) {
      text.erase(i);
      break;
    }
    ++count;
  }
  return text;
}

void InputField::Change(std::string text, bool notify) {
  text = Limit(std::move(text));
  // Setting equal text runs no listeners.
  if (text == text_) return;
  text_ = std::move(text);
  ForceLabelUpdate();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& text) {
  Change(text, true);
}
void InputField::SetTextWithoutNotify(const std::string& text) {
  Change(text, false);
}

std::string InputField::DisplayText() const {
  if (content_type_ != ContentType::Password) return text_;
  const std::string mask = EncodeUtf8(asteriskChar);
  std::string out;
  for (size_t i = 0; i < TextLayout::DecodeUtf8(text_).size(); ++i) out += mask;
  return out;
}

void InputField::ForceLabelUpdate() {
  if (Text* label = textComponent.get()) label->text = DisplayText();
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  Select();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not run
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnDisable() {
  // With focus already gone, a deselection during the base call cannot run onEndEdit.
  focused_ = false;
  Selectable::OnDisable();
}

void InputField::Start() {
  ForceLabelUpdate();
}

void InputField::Update() {
  if (!focused_) return;
  const std::string& typed = Input::inputString();
  if (typed.empty()) {
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
    return;
  }
  // Edits a copy, so a frame with several keystrokes notifies at most once. Anything typed after a
  // line break in the same frame is dropped.
  std::string text = text_;
  bool end = false;
  for (size_t i = 0; i < typed.size() && !end; ++i) {
    char c = typed[i];
    if (c == '\b') {
      EraseLastCharacter(text);
    } else if (c == '\n' || c == '\r') {
      end = true;
    } else {
      text += c;
    }
  }
  // Stored before the editing ends, so onEndEdit receives this frame's characters.
  Change(text, true);
  if (end) {
    DeactivateInputField();
  }
}

}  // namespace engine
