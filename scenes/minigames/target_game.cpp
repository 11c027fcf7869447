/*
 * Builds the target game as a page of the canvas instead of objects in the world. The component
 * gets the moving target, the goal to compare it with, the two ends of the path and one indicator
 * per round; the start button calls into it, and the page is returned inactive.
 */
#include "scenes/minigames/target_game.h"

#include <string>

#include "game/minigames/ping_pong_target_game.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

using engine::Color;

engine::GameObject& BuildTargetGame(engine::RectTransform& canvas, game::ChoseGameScript& chooser) {
  engine::CanvasGroup& page =
      SceneKit::Page("PingPongTargetGame", canvas, Color(0.98f, 0.95f, 0.88f, 1));
  engine::Transform& area = page.transform();
  auto& game = page.gameObject().AddComponent<game::PingPongTargetGame>();
  game.choseGameManager = chooser;
  SceneKit::Label("Title", area, "Stop the target on the goal", {0, 560}, {1000, 120}, 60);
  SceneKit::Panel("Track", area, kTargetGoal, {900, 24}, Color(0.55f, 0.5f, 0.45f, 1));
  game.winCheckPoint =
      SceneKit::Panel("Goal", area, kTargetGoal, {100, 100}, Color(0.35f, 0.7f, 0.4f, 1))
          .transform();
  // The component needs the UI transform type; the cast holds because a panel is a UI element.
  game.target = static_cast<engine::RectTransform&>(
      SceneKit::Panel("Target", area, kTargetLeft, {70, 70}, Color(0.2f, 0.25f, 0.6f, 1))
          .transform());
  // The target is also built at the left end. At x = 400 its 70-wide panel reaches 435, still
  // within the 900-wide track, which ends at 450.
  game.leftPos = kTargetLeft;
  game.rightPos = kTargetRight;
  for (int i = 0; i < 3; ++i) {
    engine::Image& frame =
        SceneKit::Panel("Round " + std::to_string(i + 1), area, {(i - 1) * 180.0f, -200},
                        {130, 130}, Color(0.8f, 0.76f, 0.7f, 1));
    engine::Image& indicator =
        SceneKit::Panel("Indicator", frame.transform(), {}, {100, 100}, Color::white);
    // Hides the inner square alone; the frame around it stays visible and shows how many rounds
    // there are.
    indicator.gameObject().SetActive(false);
    game.roundIndicators.push_back(indicator);
  }
  SceneKit::Button("StartButton", area, "Start", {0, -600})
      .onClick.AddPersistentListener(game, &game::PingPongTargetGame::StartGame);
  page.gameObject().SetActive(false);
  return page.gameObject();
}

}  // namespace scenes
