// An interface element that draws something in its rect and can catch the
// pointer. Its colour tints what it draws (alpha included); with
// raycastTarget off the pointer passes through it. Graphics draw and are hit
// through their canvas's update (engine/ui/canvas.h). Subclasses draw in
// Draw; those that override Awake or OnDestroy call the base.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine {

class Canvas;
class Raster;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white;
  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  // The root canvas above this graphic, or nullptr.
  Canvas* canvas() const;

  // Draws into `pixels` (the element's rect in the target's pixels) with the
  // canvas groups' `alpha`; `pixels_per_unit` converts the element's units
  // (font sizes) into pixels.
  virtual void Draw(Raster& raster, const Rect& pixels, float alpha, float pixels_per_unit);
  // A hit inside the rect counts unless this says otherwise; `local` is in
  // the element's own rect space.
  virtual bool IsRaycastLocationValid(Vector2 local) const;
  // Sizes for layout, in the element's units; negative when the graphic
  // has no preference.
  virtual float preferredWidth() const { return -1; }
  virtual float preferredHeight() const { return -1; }

  // A control's state tint (pressed, disabled) multiplied into the colour
  // when drawn; set by the Selectable whose target graphic this is.
  Color transitionTint() const { return tint_; }
  void SetTransitionTint(const Color& tint) { tint_ = tint; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  // The colour to draw with: colour, tint and the canvas groups' alpha.
  Color DrawColor(float alpha) const {
    Color c = color * tint_;
    c.a *= alpha;
    return c;
  }

 private:
  Color tint_ = Color::white;
};

}  // namespace engine
