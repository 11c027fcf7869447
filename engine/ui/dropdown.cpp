/*
 * Keeps a selected index and mirrors it in the caption, and builds the open list from ordinary
 * interface objects. Show creates a blocker and a list under the topmost canvas, with one button
 * per option; a row's button leads to Choose, which sets the value and closes the list, and the
 * blocker's button leads to Hide. The reference to the list doubles as the expanded state, so Show
 * and Hide have to keep it current.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

void Dropdown::SetValueWithoutNotify(int index) {
  // With three options, 7 becomes 2 and -1 becomes 0; an empty list gives 0.
  value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::SetValue(int index) {
  int before = value_;
  SetValueWithoutNotify(index);
  // Compares after clamping, so asking for 9 while on the last option runs no listener.
  if (value_ != before) onValueChanged.Invoke(value_);
}

std::string Dropdown::selectedText() const {
  if (value_ < 0 || value_ >= static_cast<int>(options.size())) return {};
  return options[value_].text;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // The value falls back to 0 without running onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get()) caption->text = selectedText();
  if (Image* image = captionImage.get()) {
    image->sprite = value_ < static_cast<int>(options.size()) ? options[value_].image : nullptr;
    // Without a sprite the image is switched off.
    image->SetEnabled(image->sprite != nullptr);
  }
}

void Dropdown::Choose(int index) {
  // Listeners run while the list is still open.
  SetValue(index);
  Hide();
}

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable()) return;
  auto* self_rect = dynamic_cast<RectTransform*>(&transform());
  Canvas* canvas = nullptr;
  // The walk goes on to the root and keeps the last canvas found, so nested canvases are passed
  // over.
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) canvas = c;
  if (!self_rect || !canvas) return;
  Canvas& root = *canvas;
  RectTransform& root_rect = root.rectTransform();

  // The listeners hold this reference and test it before use, as the blocker and rows sit outside
  // the control and can outlast it.
  Ref<Dropdown> self(this);
  // A clear blocker over the whole canvas closes the list on a tap outside.
  GameObject& blocker = GameObject::CreateWith<RectTransform>("Blocker");
  auto& brt = static_cast<RectTransform&>(blocker.transform());
  brt.SetParent(&root_rect, false);
  brt.StretchToParent();
  blocker.AddComponent<Image>().color = Color::clear;
  blocker.AddComponent<Button>().onClick.AddListener([self] {
    if (self) self->Hide();
  });
  blocker_ = &blocker;

  auto corners = self_rect->GetWorldCorners();
  Vector2 bottom_left = root.WorldToCanvas(corners[0]);
  Vector2 bottom_right = root.WorldToCanvas(corners[3]);
  Vector2 top_left = root.WorldToCanvas(corners[1]);
  const float width = bottom_right.x - bottom_left.x;
  const float row = itemHeight > 0 ? itemHeight : top_left.y - bottom_left.y;
  const int count = static_cast<int>(options.size());
  const Text* caption = captionText.get();
  const int font_size = itemFontSize > 0 ? itemFontSize : (caption ? caption->fontSize : 14);

  GameObject& list = GameObject::CreateWith<RectTransform>("Dropdown List");
  auto& lrt = static_cast<RectTransform&>(list.transform());
  lrt.SetParent(&root_rect, false);
  lrt.SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
  lrt.SetPivot(Vector2(0, 1));
  lrt.SetSizeDelta(Vector2(width, row * static_cast<float>(count)));
  // The anchor is the root's centre, so the position is measured from there. With the centre at
  // (400, 300), a corner at (100, 200) gives (-300, -100); the top left pivot then hangs the list
  // below the control.
  lrt.SetAnchoredPosition(bottom_left - root_rect.rect().center());
  list.AddComponent<Image>().color = listColor;
  for (int i = 0; i < count; ++i) {
    GameObject& item =
        GameObject::CreateWith<RectTransform>("Item " + std::to_string(i) + ": " + options[i].text);
    auto& irt = static_cast<RectTransform&>(item.transform());
    irt.SetParent(&lrt, false);
    irt.SetAnchors(Vector2(0, 1), Vector2(1, 1));
    irt.SetPivot(Vector2(0.5f, 1));
    irt.SetSizeDelta(Vector2(0, row));
    // Rows stack downwards from the top edge: with 30 unit rows, row 2 sits at -60.
    irt.SetAnchoredPosition(Vector2(0, -row * static_cast<float>(i)));
    item.AddComponent<Image>().color = i == value_ ? Color(0.85f, 0.85f, 0.85f, 1) : listColor;
    item.AddComponent<Button>().onClick.AddListener([self, i] {
      if (self) self->Choose(i);
    });
    GameObject& label = GameObject::CreateWith<RectTransform>("Item Label");
    auto& trt = static_cast<RectTransform&>(label.transform());
    trt.SetParent(&irt, false);
    trt.StretchToParent();
    trt.SetOffsetMin(Vector2(10, 0));
    Text& text = label.AddComponent<Text>();
    text.text = options[i].text;
    text.fontSize = font_size;
    text.color = itemTextColor;
    text.alignment = TextAnchor::MiddleLeft;
    if (caption) text.font = caption->font;
  }
  list_ = &list;
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Destroy(*l);
  if (GameObject* b = blocker_.get()) Destroy(*b);
  // Cleared at once, so isExpanded is false on return. A second call finds nothing to destroy.
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list is parented to the root canvas, not to this control, so disabling the control has to
  // close it explicitly.
  Hide();
}

void Dropdown::Start() {
  RefreshShownValue();
}

}  // namespace engine
