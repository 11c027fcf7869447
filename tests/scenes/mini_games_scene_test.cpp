// "MiniGamesScene" as the player meets it: over the game, on its own layer
// and camera, and each game played through the screen until it is won,
// with screenshots beside the test program (screenshots/minigames_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/scenario_player.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input_driver.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/layer_mask.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/minigames/chose_game_script.h"
#include "game/minigames/find_the_ball_game.h"
#include "game/minigames/ping_pong_target_game.h"
#include "game/minigames/puzzle_game.h"
#include "scenes/minigames/mini_games_stage.h"
#include "scenes/scene_list.h"
#include "tests/scenes/scene_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::ChoseGameScript;

class MiniGamesScene : public scenes_test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    engine::Random::InitState(26);
  }

  void Open() {
    engine::SceneManager::LoadScene("MiniGamesScene");
    Step();
    chooser_ = engine::FindFirstOfType<ChoseGameScript>();
    ASSERT_NE(chooser_, nullptr);
    ASSERT_EQ(chooser_->Games.size(), 3u);
  }
  // What the chooser does for the game it draws.
  GameObject& Start(int game) {
    GameObject& object = *chooser_->Games[game];
    object.SetActive(true);
    Step();
    return object;
  }

  // Where the screen shows a point of the mini-games' world.
  static Vector2 OnScreen(Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    const Vector3 pixel = camera->WorldToScreenPoint(world);
    auto* view = engine::CameraView::Showing(*camera);
    return view ? view->CameraToScreen(Vector2(pixel.x, pixel.y)) : Vector2(pixel.x, pixel.y);
  }
  void TapAt(Vector2 at) {
    engine::InputDriver::Tap(at);
    Step(2);
  }
  void DragFromTo(Vector2 from, Vector2 to) {
    engine::InputDriver::PressFinger(0, from);
    Step();
    for (int i = 1; i <= 20; ++i) {
      engine::InputDriver::MoveFinger(0, Vector2::Lerp(from, to, i / 20.0f));
      Step();
    }
    engine::InputDriver::ReleaseFinger(0);
    Step(2);
  }
  static void Screenshot(const std::string& name) {
    std::error_code ec;
    auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
    std::filesystem::create_directories(dir, ec);
    engine::Status captured =
        engine::Renderer::CaptureScreenPNG(dir / ("minigames_" + name + ".png"));
    EXPECT_TRUE(captured.ok()) << captured.error().FullText();
  }

  ChoseGameScript* chooser_ = nullptr;
};

TEST_F(MiniGamesScene, OpensOverTheGameOnItsOwnLayerAndCameraWithItsCanvasOnTop) {
  engine::SceneManager::LoadScene("SignIn");
  Step();
  engine::SceneManager::LoadScene("Game");
  Step(2);
  engine::Canvas* gameCanvas = GameObject::Find("Canvas")->GetComponent<engine::Canvas>();
  // As the hold on a letter does: the game's camera off, the mini-games over it.
  engine::Camera::main()->gameObject().SetActive(false);
  engine::SceneManager::LoadScene("MiniGamesScene", engine::LoadSceneMode::Additive);
  Step();
  chooser_ = engine::FindFirstOfType<ChoseGameScript>();
  ASSERT_NE(chooser_, nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");

  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->name(), "MiniGames Camera");
  EXPECT_EQ(engine::LayerMask::LayerToName(scenes::kMiniGamesLayer), "MiniGames");
  EXPECT_EQ(camera->cullingMask, 1 << scenes::kMiniGamesLayer);
  auto* canvas = GameObject::Find("MiniGamesCanvas")->GetComponent<engine::Canvas>();
  EXPECT_GT(canvas->sortingOrder(), gameCanvas->sortingOrder());

  // The games, in the chooser's order, all waiting for it.
  const char* names[] = {"FindTheBallGame", "PingPongTargetGame", "PuzzleGame"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(chooser_->Games[i]);
    EXPECT_EQ(chooser_->Games[i]->name(), names[i]);
    EXPECT_FALSE(chooser_->Games[i]->activeSelf());
  }
  auto& cups = *chooser_->Games[0]->GetComponent<game::FindTheBallGame>();
  auto& target = *chooser_->Games[1]->GetComponent<game::PingPongTargetGame>();
  auto& puzzle = *chooser_->Games[2]->GetComponent<game::PuzzleGame>();
  EXPECT_EQ(cups.choseGameManager.get(), chooser_);
  EXPECT_EQ(target.choseGameManager.get(), chooser_);
  EXPECT_EQ(puzzle.choseGameManager.get(), chooser_);

  // Every visible or touchable world object of the scene is on the layer,
  // far below the map.
  engine::Scene* scene = engine::SceneManager::GetSceneByName("MiniGamesScene");
  int checked = 0;
  for (auto* renderer :
       engine::Engine::Current().Objects().FindAllOfType<engine::MeshRenderer>(true)) {
    if (&renderer->gameObject().scene() != scene) continue;
    ++checked;
    EXPECT_EQ(renderer->gameObject().layer(), scenes::kMiniGamesLayer) << renderer->name();
    EXPECT_LT(renderer->transform().position().y, -9000) << renderer->name();
  }
  for (auto* collider : engine::Engine::Current().Objects().FindAllOfType<engine::Collider>(true)) {
    if (&collider->gameObject().scene() != scene) continue;
    EXPECT_EQ(collider->gameObject().layer(), scenes::kMiniGamesLayer) << collider->name();
  }
  EXPECT_GT(checked, 20);

  // The game's pages are covered: no touch reaches them, and the screen
  // shows the mini-games' world, not the game's background.
  for (Vector2 p : {Vector2(540, 960), Vector2(100, 200), Vector2(980, 1800)}) {
    auto hits = engine::EventSystem::current()->RaycastAll(p);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().canvas, canvas);
  }
  auto screen = engine::Renderer::RenderScreenNow();
  EXPECT_EQ(screen->GetPixel(540, 1500).ToColor32(), camera->backgroundColor.ToColor32());
}

TEST_F(MiniGamesScene, TheCupGameIsWonByTappingTheBallsCupAfterTheCall) {
  Open();
  GameObject& game = Start(0);
  auto& cups = *game.GetComponent<game::FindTheBallGame>();
  Screenshot("cups_opening");
  ASSERT_TRUE(RunUntil([&] { return log_.Contains("Pick a cup!"); }, 15 * 60, "the call"));
  Screenshot("cups_pick");
  // The ball lies in its cup, so a tap on it meets that cup.
  GameObject* ball = GameObject::Find("Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->transform().parent(), cups.correctCup.get());
  TapAt(OnScreen(ball->transform().position()));
  EXPECT_TRUE(log_.Contains("You WIN! 🎉"));
  EXPECT_TRUE(ChoseGameScript::won);
  Step(40);
  Screenshot("cups_won");
  EXPECT_GT(cups.correctCup->position().y, -10000 + 0.9f) << "lifted off the ball";
}

TEST_F(MiniGamesScene, TheTargetGameIsWonAfterThreeStopsFromItsStartButton) {
  Open();
  GameObject& game = Start(1);
  auto& target = *game.GetComponent<game::PingPongTargetGame>();
  Screenshot("target_ready");
  TapAt(CentreOf("MiniGamesCanvas/PingPongTargetGame/StartButton"));
  ASSERT_TRUE(target.isMoving);
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(RunUntil([&] { return target.isMoving; }, 2 * 60, "the round"));
    // The target crosses the goal a quarter of each second: stop it there.
    ASSERT_TRUE(RunUntil(
        [] {
          const double phase = std::fmod(engine::Time::time(), 1.0);
          return std::fabs(phase - 0.25) < 0.5 / 60;
        },
        90, "the target over the goal"));
    if (round == 2) Screenshot("target_play");
    TapAt(Vector2(900, 1500));
    EXPECT_FALSE(target.isMoving);
  }
  EXPECT_EQ(log_.Texts(), (std::vector<std::string>{"Round WON!", "Round WON!", "Round WON!",
                                                    "PLAYER WON THE GAME!"}));
  for (const auto& indicator : target.roundIndicators)
    EXPECT_EQ(indicator->color, engine::Color(0, 1, 0, 1));
  EXPECT_TRUE(ChoseGameScript::won);
  Screenshot("target_won");
}

TEST_F(MiniGamesScene, ThePuzzleIsWonByDraggingEachPieceOntoItsSlot) {
  Open();
  Start(2);
  Screenshot("puzzle_dealt");
  for (int i = 1; i <= 9; ++i) {
    const std::string number = std::to_string(i);
    GameObject* slot = GameObject::Find("Slot " + number);
    GameObject* piece = GameObject::Find("Piece " + number);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(piece, nullptr);
    auto& part = *piece->GetComponent<game::PuzzlePiece>();
    if (part.currentSlot.get() != slot->GetComponent<game::PuzzleSlot>())
      DragFromTo(OnScreen(piece->transform().position()), OnScreen(slot->transform().position()));
    EXPECT_EQ(part.currentSlot.get(), slot->GetComponent<game::PuzzleSlot>()) << "Piece " << i;
    if (i == 4) Screenshot("puzzle_half");
  }
  EXPECT_TRUE(log_.Contains("🎉 Puzzle Solved!"));
  EXPECT_TRUE(ChoseGameScript::won);
  Screenshot("puzzle_solved");
}

// What a scenario does once the chooser has drawn a game: steps that win
// whatever the seed.
TEST_F(MiniGamesScene, ScenarioStepsWinEachGame) {
  Open();
  Start(0);
  // The ball lies in its cup: a finger on it is a finger on that cup.
  EXPECT_EQ(Play(R"({"kind": "wait_for", "log": "Pick a cup!", "timeout": 20},
                    {"kind": "tap", "object": "Ball"},
                    {"kind": "expect_log", "text": "You WIN! 🎉"})")
                .message,
            "");
  EXPECT_TRUE(ChoseGameScript::won);

  ChoseGameScript::won = false;
  chooser_->Games[0]->SetActive(false);
  Start(1);
  // The start button resumes the target as its press stops it: four taps
  // start the game and play its three rounds.
  std::string taps;
  for (int i = 0; i < 4; ++i)
    taps += R"({"kind": "tap", "object": "StartButton"}, {"kind": "wait", "seconds": 0.3},)";
  EXPECT_EQ(Play(taps + R"({"kind": "expect_log", "text": "PLAYER WON THE GAME!"})").message, "");
  EXPECT_TRUE(ChoseGameScript::won);

  ChoseGameScript::won = false;
  chooser_->Games[1]->SetActive(false);
  Start(2);
  // Each piece onto its own slot, in order, whatever the deal.
  std::string drags;
  for (int i = 1; i <= 9; ++i) {
    const std::string n = std::to_string(i);
    drags += R"({"kind": "drag", "from": "Piece )" + n + R"(", "to": "Slot )" + n +
             R"(", "seconds": 0.3},)";
  }
  EXPECT_EQ(Play(drags + R"({"kind": "expect_log", "text": "🎉 Puzzle Solved!"})").message, "");
  EXPECT_TRUE(ChoseGameScript::won);
}

}  // namespace
