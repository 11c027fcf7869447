// A choice among options. The caption shows the selected option's text
// (and image); a tap opens a list of the options under the control, on top
// of its canvas, and tapping an option selects it and closes the list;
// tapping outside closes it. Changing the value, by a tap or from code with
// SetValue, runs onValueChanged with the new index (the listeners
// registered at that moment); the value is clamped to the options.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  Ref<Text> captionText;
  Ref<Image> captionImage;
  std::vector<OptionData> options;
  Event<int> onValueChanged;
  // The open list's look: row height in canvas units (0: the control's own
  // height), colours and text size.
  float itemHeight = 0;
  Color listColor = Color::white;
  Color itemTextColor = Color::black;
  int itemFontSize = 0;  // 0: the caption's size

  int value() const { return value_; }
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  // The selected option's text; empty without options.
  std::string selectedText() const;
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();

  bool isExpanded() const { return static_cast<bool>(list_); }
  // Opens the list; its rows are named "Item <index>: <text>" under an
  // object named "Dropdown List".
  void Show();
  void Hide();

  void OnPointerClick(PointerEventData& data) override;
  void OnDisable() override;
  void Start() override;

 private:
  void Choose(int index);

  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace engine
