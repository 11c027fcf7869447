/*
 * Builds the separate world, camera and canvas that the mini-games share, and returns pointers to
 * them. The picture flows from the world root's layer through the camera to the view on the
 * canvas.
 */
#include "scenes/minigames/mini_games_stage.h"

#include "engine/core/game_object.h"
#include "engine/render/layer_mask.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

MiniGamesStage BuildMiniGamesStage() {
  MiniGamesStage stage;
  engine::GameObject& eye = engine::GameObject::Create("MiniGames Camera");
  eye.SetTag("MainCamera");
  eye.SetLayer(kMiniGamesLayer);
  // Position and aim are both offsets from the same origin, so moving the origin keeps the
  // framing.
  eye.transform().SetPosition(kMiniGamesOrigin + engine::Vector3(0, 2.6f, -7.5f));
  eye.transform().LookAt(kMiniGamesOrigin + engine::Vector3(0, 0.7f, 0));
  stage.camera = &eye.AddComponent<engine::Camera>();
  // A mask holds one bit per layer: 1 << 8 is 256, so objects on other layers are left out.
  stage.camera->cullingMask = 1 << kMiniGamesLayer;
  stage.camera->backgroundColor = engine::Color(0.16f, 0.27f, 0.3f, 1);

  stage.canvas = &SceneKit::ScreenCanvas("MiniGamesCanvas", kMiniGamesSortingOrder);
  engine::RectTransform& view = SceneKit::Element("GameView", stage.canvas->transform(), {}, {});
  view.StretchToParent();
  stage.view = &view.gameObject().AddComponent<engine::CameraView>();
  stage.view->camera = stage.camera;

  stage.world = &engine::GameObject::Create("MiniGames").transform();
  stage.world->gameObject().SetLayer(kMiniGamesLayer);
  stage.world->SetPosition(kMiniGamesOrigin);
  return stage;
}

}  // namespace scenes
