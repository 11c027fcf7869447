/*
 * Sets up the canvas and event system that the interface tests share, and builds elements and
 * finger gestures for them. Input is only queued with the driver; the steps that follow let the
 * engine act on it, so its effects can be checked when a gesture helper returns.
 */
#include "tests/engine/ui/ui_fixture.h"

#include "engine/core/game_object.h"

namespace ui_test {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

void UiFixture::SetUp() {
  GameFixture::SetUp();
  canvas_ = &MakeCanvas("Canvas");
  events_ = &GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
}

engine::Canvas& UiFixture::MakeCanvas(const std::string& name, int sorting_order) {
  GameObject& object = GameObject::CreateWith<RectTransform>(name);
  object.SetLayer(5);
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.SetReferenceResolution(Vector2(1080, 1920));
  canvas.SetSortingOrder(sorting_order);
  return canvas;
}

RectTransform& UiFixture::MakeRect(const std::string& name, RectTransform& parent,
                                   engine::Rect rect) {
  GameObject& object = GameObject::CreateWith<RectTransform>(name);
  auto& rt = static_cast<RectTransform&>(object.transform());
  rt.SetParent(&parent, false);
  rt.SetAnchors(Vector2(0, 0), Vector2(0, 0));
  rt.SetPivot(Vector2(0, 0));
  // With both anchors on one point the span is zero, so the size delta is the size itself and the
  // anchored position is the lower-left corner.
  rt.SetSizeDelta(rect.size());
  rt.SetAnchoredPosition(rect.position());
  return rt;
}

engine::Image& UiFixture::MakeImage(const std::string& name, RectTransform& parent,
                                    engine::Rect rect) {
  return MakeRect(name, parent, rect).gameObject().AddComponent<engine::Image>();
}

void UiFixture::Tap(Vector2 at, int finger) {
  engine::InputDriver::Tap(at, finger);
  Step(2);
}

void UiFixture::Drag(Vector2 from, Vector2 to, int steps, int finger) {
  engine::InputDriver::PressFinger(finger, from);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // Starting at 1 makes the last move land exactly on the target. From y 400 to 700 in 6 steps,
    // the finger moves 50 a frame. The cast keeps the fraction from being cut to zero.
    engine::InputDriver::MoveFinger(
        finger, Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
    Step();
  }
  engine::InputDriver::ReleaseFinger(finger);
  Step();
}

}  // namespace ui_test
