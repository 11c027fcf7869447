// A running engine with a screen-space canvas of the default screen (1080 by
// 1920, scale 1, so canvas units are pixels) and an event system, plus
// helpers that build elements by their rect in the parent's lower-left
// based coordinates, and fingers that act over frames.
#pragma once

#include <string>

#include "engine/input/input_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_fixture.h"

namespace ui_test {

class UiFixture : public testing_support::GameFixture {
 protected:
  void SetUp() override;

  static engine::Canvas& MakeCanvas(const std::string& name, int sorting_order = 0);
  // Anchored at the parent's lower-left corner with the pivot there too.
  static engine::RectTransform& MakeRect(const std::string& name, engine::RectTransform& parent,
                                         engine::Rect rect);
  static engine::Image& MakeImage(const std::string& name, engine::RectTransform& parent,
                                  engine::Rect rect);
  engine::RectTransform& root() { return canvas_->rectTransform(); }

  // Press, then release the next frame; two frames in all.
  void Tap(engine::Vector2 at, int finger = 0);
  // Press at `from`, move in `steps` frames to `to`, release: steps + 2 frames.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps, int finger = 0);

  engine::Canvas* canvas_ = nullptr;
  engine::EventSystem* events_ = nullptr;
};

}  // namespace ui_test
