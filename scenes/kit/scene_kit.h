// The building blocks every scene is made of, so that a scene builder reads
// like a description of its screen. Each makes its object (named as given,
// so scenarios and the game find it) under `parent`, or at the root of the
// scene being built, and returns what the builder wires next.
//
// Interface blocks are placed in canvas units: a screen canvas is 1080 by
// 1920 units, scaled to the screen; `position` is the element's centre
// relative to its parent's centre and `size` its width and height.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace scenes {

// A scrolling list: the viewport with its ScrollRect, the content that rows
// are added to, and the row template (inactive, kept under the list) that
// the game copies for each row.
struct ScrollList {
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  engine::GameObject* rowTemplate = nullptr;
};

class SceneKit {
 public:
  static constexpr float kCanvasWidth = 1080;
  static constexpr float kCanvasHeight = 1920;

  // The scene's main camera, tagged "MainCamera".
  static engine::Camera& MainCamera(const std::string& name = "Main Camera");
  // A plain object that groups its children.
  static engine::GameObject& Group(const std::string& name, engine::Transform* parent = nullptr);

  // A screen canvas scaled from 1080x1920 units to the screen, and the
  // scene's event system beside it (one per scene: made with the first
  // canvas of the scene).
  static engine::Canvas& ScreenCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
  // A page: stretched over its parent, with a canvas group to show, hide
  // and fade it, and an optional background.
  static engine::CanvasGroup& Page(const std::string& name, engine::Transform& parent,
                                   engine::Color background = engine::Color::clear);
  // A filled rectangle.
  static engine::Image& Panel(const std::string& name, engine::Transform& parent,
                              engine::Vector2 position, engine::Vector2 size, engine::Color color);
  static engine::Text& Label(const std::string& name, engine::Transform& parent,
                             const std::string& text, engine::Vector2 position,
                             engine::Vector2 size, int fontSize = 48,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
  // A button with its label as the child "Text".
  static engine::Button& Button(const std::string& name, engine::Transform& parent,
                                const std::string& label, engine::Vector2 position,
                                engine::Vector2 size = {600, 140});
  // An input field with the children "Text" and "Placeholder".
  static engine::InputField& InputField(const std::string& name, engine::Transform& parent,
                                        const std::string& placeholder, engine::Vector2 position,
                                        engine::Vector2 size = {800, 120}, bool password = false);
  // A progress bar: a slider the player cannot move, with "Fill Area/Fill".
  static engine::Slider& ProgressBar(const std::string& name, engine::Transform& parent,
                                     engine::Vector2 position, engine::Vector2 size = {800, 40});
  // A list that scrolls vertically; rows stack from the top, rowHeight apart.
  static ScrollList List(const std::string& name, engine::Transform& parent,
                         engine::Vector2 position, engine::Vector2 size, float rowHeight);
  // A label standing in the world (a world-space canvas), for names over
  // map points and AR objects: `size` in world units.
  static engine::Text& WorldLabel(const std::string& name, engine::Transform* parent,
                                  const std::string& text, engine::Vector3 position,
                                  engine::Vector2 size = {2, 0.5f});

  // A new interface object under parent, centred at position with size.
  static engine::RectTransform& Element(const std::string& name, engine::Transform& parent,
                                        engine::Vector2 position, engine::Vector2 size);
};

}  // namespace scenes
