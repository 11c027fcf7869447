/*
 * Adds a navigator to the host and fills its page list in the given order.
 */
#include "scenes/shell/page_navigator.h"

namespace scenes {

game::NavigationManager& AddPageNavigator(engine::GameObject& host,
                                          const std::vector<engine::CanvasGroup*>& pages,
                                          engine::CanvasGroup* overlay) {
  auto& navigator = host.AddComponent<game::NavigationManager>();
  // Null pages are added too; skipping one would shift the number of each page after it.
  for (engine::CanvasGroup* page : pages) navigator.canvasGroups.emplace_back(page);
  navigator.CanvasGrp = overlay;
  return navigator;
}

}  // namespace scenes
