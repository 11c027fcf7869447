/*
 * Builds the objects from which scenes are put together: a call creates a named object, adds its
 * components and returns what the caller goes on with. Blocks below a canvas go through Element,
 * which sets parent, layer, position and size; Button, InputField, ProgressBar and List then add
 * images and child elements to that. The canvas comes first, because elements need a parent and
 * take their layer from it. The returned references point into the scene's objects, so callers use
 * them without owning them.
 */
#include "scenes/kit/scene_kit.h"

#include "engine/core/engine.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/vertical_layout_group.h"

namespace scenes {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

engine::Camera& SceneKit::MainCamera(const std::string& name) {
  GameObject& object = GameObject::Create(name);
  object.SetTag("MainCamera");
  object.transform().SetLocalPosition({0, 0, -10});
  return object.AddComponent<engine::Camera>();
}

GameObject& SceneKit::Group(const std::string& name, engine::Transform* parent) {
  GameObject& group = GameObject::Create(name);
  if (parent) group.transform().SetParent(parent, false);
  return group;
}

engine::Canvas& SceneKit::ScreenCanvas(const std::string& name, int sortingOrder) {
  GameObject& object = GameObject::CreateWith<RectTransform>(name);
  // Element copies its parent's layer, so this value reaches the elements built under the canvas.
  object.SetLayer(5);
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  canvas.SetSortingOrder(sortingOrder);
  canvas.SetReferenceResolution({kCanvasWidth, kCanvasHeight});
  canvas.SetMatchWidthOrHeight(0.5f);
  // Looked up by name, so a second canvas finds the first one's event system and adds none.
  if (!GameObject::Find("EventSystem"))
    GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  return canvas;
}

RectTransform& SceneKit::Element(const std::string& name, engine::Transform& parent,
                                 Vector2 position, Vector2 size) {
  GameObject& object = GameObject::CreateWith<RectTransform>(name);
  object.SetLayer(parent.gameObject().layer());
  auto& rect = static_cast<RectTransform&>(object.transform());
  rect.SetParent(&parent, false);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

engine::CanvasGroup& SceneKit::Page(const std::string& name, engine::Transform& parent,
                                    engine::Color background) {
  RectTransform& rect = Element(name, parent, {}, {});
  // Replaces the zero position and size given above, so the page takes its parent's extent.
  rect.StretchToParent();
  // The default background is clear, with alpha 0, so a page without a colour gets no Image and
  // has nothing of its own to draw.
  if (background.a > 0) rect.gameObject().AddComponent<engine::Image>().color = background;
  return rect.gameObject().AddComponent<engine::CanvasGroup>();
}

engine::Image& SceneKit::Panel(const std::string& name, engine::Transform& parent, Vector2 position,
                               Vector2 size, engine::Color color) {
  auto& image = Element(name, parent, position, size).gameObject().AddComponent<engine::Image>();
  image.color = color;
  return image;
}

engine::Text& SceneKit::Label(const std::string& name, engine::Transform& parent,
                              const std::string& text, Vector2 position, Vector2 size, int fontSize,
                              engine::TextAnchor alignment) {
  auto& label = Element(name, parent, position, size).gameObject().AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = engine::Color::black;
  // Labels show; the control they sit on takes the finger.
  label.raycastTarget = false;
  return label;
}

engine::Button& SceneKit::Button(const std::string& name, engine::Transform& parent,
                                 const std::string& label, Vector2 position, Vector2 size) {
  RectTransform& rect = Element(name, parent, position, size);
  // The Image gives the button a surface to touch; the label over it has raycastTarget off, so it
  // does not intercept the finger.
  rect.gameObject().AddComponent<engine::Image>().color = engine::Color(0.93f, 0.79f, 0.35f, 1);
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  Label("Text", rect, label, {}, size, 48);
  return button;
}

engine::InputField& SceneKit::InputField(const std::string& name, engine::Transform& parent,
                                         const std::string& placeholder, Vector2 position,
                                         Vector2 size, bool password) {
  RectTransform& rect = Element(name, parent, position, size);
  rect.gameObject().AddComponent<engine::Image>().color = engine::Color::white;
  auto& field = rect.gameObject().AddComponent<engine::InputField>();
  // 40 units narrower and centred, which leaves 20 free at each side: a field 800 wide holds text
  // 760 wide.
  Vector2 inner(size.x - 40, size.y);
  field.textComponent = Label("Text", rect, "", {}, inner, 44, engine::TextAnchor::MiddleLeft);
  auto& hint =
      Label("Placeholder", rect, placeholder, {}, inner, 44, engine::TextAnchor::MiddleLeft);
  // Label makes its text black, so the grey has to be set after the call.
  hint.color = engine::Color(0.5f, 0.5f, 0.5f, 1);
  field.placeholder = hint;
  if (password) field.SetContentType(engine::InputField::ContentType::Password);
  return field;
}

engine::Slider& SceneKit::ProgressBar(const std::string& name, engine::Transform& parent,
                                      Vector2 position, Vector2 size) {
  RectTransform& rect = Element(name, parent, position, size);
  rect.gameObject().AddComponent<engine::Image>().color = engine::Color(0.8f, 0.76f, 0.7f, 1);
  RectTransform& area = Element("Fill Area", rect, {}, {});
  area.StretchToParent();
  RectTransform& fill = Element("Fill", area, {}, {});
  auto& image = fill.gameObject().AddComponent<engine::Image>();
  image.color = engine::Color(0.76f, 0.33f, 0.2f, 1);
  image.raycastTarget = false;
  auto& slider = rect.gameObject().AddComponent<engine::Slider>();
  slider.fillRect = fill;
  slider.interactable = false;
  return slider;
}

ScrollList SceneKit::List(const std::string& name, engine::Transform& parent, Vector2 position,
                          Vector2 size, float rowHeight) {
  RectTransform& view = Element(name, parent, position, size);
  view.gameObject().AddComponent<engine::Image>().color = engine::Color(1, 1, 1, 0.6f);
  view.gameObject().AddComponent<engine::RectMask2D>();
  auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
  RectTransform& content = Element("Content", view, {}, {0, 0});
  // Anchored along the viewport's top edge and pivoted at its own top centre, the content has the
  // viewport's width and grows downwards, so added rows do not push the first one up.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetAnchoredPosition({0, 0});
  auto& layout = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  // Rows keep the height they were made with, which for copies of the template is rowHeight.
  layout.childControlHeight = false;
  // The content grows with its rows, so the list scrolls over all of them.
  content.gameObject().AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = content;
  scroll.viewport = view;
  scroll.horizontal = false;
  // The row the game copies: a tappable strip with a label, kept inactive.
  RectTransform& row = Element("Row", view, {}, {size.x, rowHeight});
  // The template hangs under the viewport and not under the content, so the layout and the fitter
  // do not count it as a row.
  row.gameObject().AddComponent<engine::Image>().color = engine::Color::white;
  row.gameObject().AddComponent<engine::Button>();
  Label("Text", row, "", {}, {size.x - 40, rowHeight}, 40, engine::TextAnchor::MiddleLeft);
  row.gameObject().SetActive(false);
  // scroll and content are references, so these are the addresses of the scene's own objects and
  // not of locals.
  return {&scroll, &content, &row.gameObject()};
}

engine::Text& SceneKit::WorldLabel(const std::string& name, engine::Transform* parent,
                                   const std::string& text, engine::Vector3 position,
                                   Vector2 size) {
  // Made without Element because parent may be null here, while Element needs one.
  GameObject& object = GameObject::CreateWith<RectTransform>(name);
  auto& rect = static_cast<RectTransform&>(object.transform());
  if (parent) rect.SetParent(parent, false);
  rect.SetLocalPosition(position);
  // The element places itself from its anchored position (its local x and y
  // under a plain transform), so the height above the parent must go there.
  rect.SetAnchoredPosition({position.x, position.y});
  rect.SetSizeDelta(size);
  object.AddComponent<engine::Canvas>().SetRenderMode(engine::RenderMode::WorldSpace);
  // Text sizes are in the canvas's units: 100 units a world unit.
  RectTransform& label_rect = Element("Text", rect, {}, {size.x * 100, size.y * 100});
  // Undoes the factor of 100: the default 2 by 0.5 world units gives a text box of 200 by 50,
  // which at 0.01 is again 2 by 0.5, while the font size can stay in canvas units.
  label_rect.SetLocalScale({0.01f, 0.01f, 0.01f});
  // Set up by hand and not through Label, so the colour stays the engine's default and is not
  // turned black.
  auto& label = label_rect.gameObject().AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = 36;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  return label;
}

}  // namespace scenes
