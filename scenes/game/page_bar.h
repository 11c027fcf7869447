// The game screen's page bar and the page area above it. The bar runs along
// the bottom of the screen with one button per page of the main navigator,
// ordered by page number and sharing the bar's width; the pages stretch over
// the area above it, so no page hides under the bar. A page is added with
// its number and its button's label:
//
//   PageBar bar(canvas.transform());
//   bar.AddPage(1, "Profile", BuildProfilePage(bar.Pages()));
//   ...
//   bar.Connect(mainNavigator);   // once the main navigator is made
//
// A page number that no page was added for is a missing page of the
// navigator and has no button. The button of page N is "PageBar/<Label>Tab"
// (the label without spaces), so scenarios tap "ProfileTab".
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/navigation_manager.h"

namespace scenes {

class PageBar {
 public:
  static constexpr float kHeight = 170;

  // "Pages" and "PageBar" under `canvas` (a screen canvas), in that order,
  // so the bar draws over the pages.
  explicit PageBar(engine::Transform& canvas);

  // The area above the bar that pages stretch over.
  engine::RectTransform& Pages() const { return *pages_; }

  // Makes `page` (its canvas group, added when it has none) page `index` of
  // the main navigator, with a button labelled `label`. Adding an index
  // again replaces that page and its button's label.
  engine::Button& AddPage(int index, const std::string& label, engine::GameObject& page);

  // Raises an element laid out against the bottom of the screen (a panel
  // of the canvas) so that it stands on the bar instead of covering it.
  void StandOn(engine::RectTransform& element) const;

  // Hands the navigator its pages and makes each button show its page
  // (ShowByIndex). Call it once, after the last AddPage.
  void Connect(game::NavigationManager& navigator);

 private:
  struct Entry {
    int index;
    engine::CanvasGroup* page;
    engine::Button* button;
  };
  void Layout();

  engine::RectTransform* pages_ = nullptr;
  engine::RectTransform* bar_ = nullptr;
  std::vector<Entry> entries_;  // by page number
};

}  // namespace scenes
