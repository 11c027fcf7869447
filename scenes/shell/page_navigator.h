// Wiring for the game's page navigators: a NavigationManager on `host` over
// `pages` (a page's number is its index; a null entry is a missing page)
// with an optional map overlay. NavigationManager::Instance is the
// navigator created last, so in the game scene the main navigator
// ("MainNavigationManager") must be made after the trail page's one.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "game/shell/navigation_manager.h"

namespace scenes {

game::NavigationManager& AddPageNavigator(engine::GameObject& host,
                                          const std::vector<engine::CanvasGroup*>& pages,
                                          engine::CanvasGroup* overlay = nullptr);

}  // namespace scenes
