// A one-line text entry. A tap focuses it (and selects it in the event
// system); while focused it takes the text typed each frame ("\b" erases
// the last character, "\n" or the Return key ends the editing), up to
// characterLimit
// characters when that is above 0. Pressing elsewhere, or ending, runs
// onEndEdit with the text. Every change of the text, typed or set from
// code with SetText, runs onValueChanged with the new text (the listeners
// registered at that moment).
//
// The label (textComponent) shows the text, or for Password content one
// asteriskChar per character (UTF-8 aware); the placeholder shows while the
// text is empty. Text changes refresh the label at once; a change of the
// content type shows at the next text change or ForceLabelUpdate().
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Selectable, public PointerClickHandler {
 public:
  enum class ContentType { Standard, Password };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;
  char32_t asteriskChar = U'*';
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  ContentType contentType() const { return content_type_; }
  void SetContentType(ContentType type) { content_type_ = type; }
  // What the label shows for the current text and content type.
  std::string DisplayText() const;
  void ForceLabelUpdate();

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& data) override;
  void OnDeselect() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Change(std::string text, bool notify);
  std::string Limit(std::string text) const;

  std::string text_;
  ContentType content_type_ = ContentType::Standard;
  bool focused_ = false;
};

}  // namespace engine
