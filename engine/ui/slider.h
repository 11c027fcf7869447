// A value between minValue and maxValue (whole numbers if asked), shown by
// a fill rect stretched from the left to the value and a handle at the
// value; pressing or dragging on it sets the value under the pointer.
// A change, by the pointer or from code with SetValue, runs onValueChanged
// with the new value (the listeners registered at that moment); setting
// the value it already has runs nothing. Values are clamped to the range.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Re-clamps the value (and notifies when that changes it).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData&) override {}
  void Start() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void ShowValue();
  void FollowPointer(Vector2 screen_point);

  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
};

}  // namespace engine
