/*
 * Assembles the cup game as one object tree that stays inactive until something outside activates
 * it. The component on the root receives the markers, the cups and the ball as references, and one
 * loop pass adds a marker and its cup together, so equal indexes in both lists share a column.
 */
#include "scenes/minigames/cup_game.h"

#include <string>

#include "game/minigames/find_the_ball_game.h"
#include "scenes/minigames/stage_object.h"

namespace scenes {

using engine::Color;
using engine::PrimitiveType;
using engine::Vector3;

engine::GameObject& BuildCupGame(engine::Transform& world, game::ChoseGameScript& chooser) {
  engine::GameObject& root = StageGroup("FindTheBallGame", world, {});
  auto& game = root.AddComponent<game::FindTheBallGame>();
  game.choseGameManager = chooser;
  StageObject("Table", root.transform(), PrimitiveType::Cube, {Color(0.55f, 0.36f, 0.2f, 1)},
              {0, -0.1f, 0.2f}, {5.6f, 0.2f, 2.6f}, false);
  for (int i = 0; i < 3; ++i) {
    // Gives x = -1.7, 0 and 1.7 for i = 0, 1 and 2.
    const float x = (i - 1) * 1.7f;
    const std::string number = std::to_string(i + 1);
    game.positions.push_back(
        StageGroup("Marker " + number, root.transform(), {x, 0, 0}).transform());
    engine::GameObject& cup = StageGroup("Cup " + number, root.transform(), {x, 1.5f, 0});
    // The cylinder is two units tall, so scaled by 0.6 and centred at 0.6 its foot lies at the
    // cup's own origin; a cup moved to its marker therefore stands on the table top at y = 0.
    StageObject("Body", cup.transform(), PrimitiveType::Cylinder, {Color(0.8f, 0.15f, 0.12f, 1)},
                {0, 0.6f, 0}, {1, 0.6f, 1}, true);
    game.cups.push_back(cup.transform());
  }
  game.ball = StageObject("Ball", root.transform(), PrimitiveType::Sphere,
                          {Color(1, 0.85f, 0.2f, 1)}, {0, 0.25f, -0.9f}, {0.5f, 0.5f, 0.5f}, true);
  root.SetActive(false);
  return root;
}

}  // namespace scenes
