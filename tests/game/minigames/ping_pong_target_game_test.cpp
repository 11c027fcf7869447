// The target game on fixed 1/60 s steps: the mover's wave, the judge's
// distances, the rounds and their indicators, and what taps do when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/minigames/chose_game_script.h"
#include "game/minigames/ping_pong_target_game.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using game::ChoseGameScript;
using game::PingPongTargetGame;

// A screen canvas at scale 1 (canvas units are pixels): the game's page with
// its target, goal marker at (0, 150) and three hidden indicators.
class TargetGameTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
    root.AddComponent<engine::Canvas>().SetReferenceResolution(Vector2(1080, 1920));
    chooser_ = &GameObject::Create("Chooser").AddComponent<ChoseGameScript>();
    GameObject& page = Element("Page", root.transform(), Vector2());
    game_ = &page.AddComponent<PingPongTargetGame>();
    game_->choseGameManager = chooser_;
    game_->target =
        static_cast<RectTransform&>(Element("Target", page.transform(), kLeft).transform());
    game_->winCheckPoint = Element("Goal", page.transform(), kGoal).transform();
    game_->leftPos = kLeft;
    game_->rightPos = kRight;
    for (int i = 0; i < 3; ++i) {
      GameObject& indicator = Element("Indicator", page.transform(), Vector2(i * 100.0f, -200));
      indicator.SetActive(false);
      game_->roundIndicators.push_back(indicator.AddComponent<engine::Image>());
    }
    // One frame for the components to start up, so each test begins with a ready game that still
    // waits for StartGame.
    Step();
  }

  static GameObject& Element(const std::string& name, engine::Transform& parent, Vector2 at) {
    GameObject& object = GameObject::CreateWith<RectTransform>(name);
    auto& rect = static_cast<RectTransform&>(object.transform());
    // The parent comes first, as the anchored position is measured against it.
    rect.SetParent(&parent, false);
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(Vector2(60, 60));
    return object;
  }

  // A finger down anywhere, judged in the next frame.
  void Tap() {
    engine::InputDriver::Tap(Vector2(100, 100));
    // One frame for the press and one for the release, so the judging lies one frame back when Tap
    // returns.
    Step(2);
  }
  // Holds the target still at `at` from the goal and stops it there.
  void StopAt(engine::Vector3 offset) {
    const Vector2 at(kGoal.x + offset.x, kGoal.y + offset.y);
    // With both ends equal the wave gives the same point at whatever weight, so the clock cannot
    // move the target before the tap. The ends stay that way, and later rounds stand still there
    // until the next call.
    game_->leftPos = game_->rightPos = at;
    // Also set directly, because a tap is judged by where the target stood after the previous
    // frame, before the new ends have taken effect.
    game_->target->SetAnchoredPosition(at);
    // Only the depth changes here. It follows the anchored position so that x and y are read back
    // as just placed.
    game_->target->SetLocalPosition(engine::Vector3(game_->target->localPosition().x,
                                                    game_->target->localPosition().y, offset.z));
    Tap();
  }
  void WaitForTheNextRound() {
    // Two seconds cover the usual pause of one. If the target is already moving, this returns
    // without running a frame.
    RunUntil([&] { return game_->isMoving; }, 2 * 60, "the next round");
  }
  Color Indicator(int i) { return game_->roundIndicators[i]->color; }
  bool Shown(int i) { return game_->roundIndicators[i]->gameObject().activeSelf(); }

  static constexpr Vector2 kLeft{-400, 150};
  static constexpr Vector2 kRight{400, 150};
  static constexpr Vector2 kGoal{0, 150};
  ChoseGameScript* chooser_ = nullptr;
  PingPongTargetGame* game_ = nullptr;
};

TEST(TargetWave, GoesEachWayInAHundredOverSpeedSeconds) {
  struct Case {
    double time;
    float speed, weight;
  };
  // The way travelled is time x speed / 100, folded back at each whole number: 0.75 s at 200 gives
  // 1.5, hence 0.5 on the way back, and 3.1 s at 50 gives 1.55, hence 0.45.
  const Case cases[] = {{0, 200, 0},       {0.25, 200, 0.5}, {0.5, 200, 1},   {0.75, 200, 0.5},
                        {1, 200, 0},       {1.5, 200, 1},    {0.5, 100, 0.5}, {1, 100, 1},
                        {1.25, 100, 0.75}, {2, 100, 0},      {3.1, 50, 0.45f}};
  for (const auto& c : cases)
    EXPECT_NEAR(PingPongTargetGame::Weight(c.time, c.speed), c.weight, 1e-5)
        << c.time << " s at " << c.speed;
}

TEST_F(TargetGameTest, TheTargetFollowsTheClockOnceStartedAndStopsWhereItWas) {
  // Lets the clock run on first, so the test can tell a wave that follows engine time from one
  // that counts from the start.
  Step(7);
  EXPECT_EQ(game_->target->anchoredPosition(), kLeft) << "still until the start control";
  game_->StartGame();
  for (int frame = 0; frame < 70; ++frame) {
    // The first pass comes before any frame since StartGame, so that call must already have put
    // the target on the wave. Seventy frames cover more than the 1 s of a full trip there and back
    // at speed 200.
    const float p = PingPongTargetGame::Weight(engine::Time::time(), 200);
    EXPECT_NEAR(game_->target->anchoredPosition().x, -400 + 800 * p, 1e-3);
    Step();
  }
  // A tap is judged where the target stood after the previous frame, and it
  // stays there.
  const Vector2 before = game_->target->anchoredPosition();
  Tap();
  EXPECT_FALSE(game_->isMoving);
  EXPECT_EQ(game_->target->anchoredPosition(), before);
  // Target and goal share y = 150 and the goal is at x = 0, so the distance is just the size of x,
  // and the radius of 50 counts as a hit.
  EXPECT_TRUE(log_.Contains(std::abs(before.x) <= 50 ? "Round WON!" : "Round LOST!"));
}

TEST_F(TargetGameTest, AHitIsWithinTheRadiusInXAndYWhateverTheDepth) {
  struct Case {
    const char* what;
    engine::Vector3 offset;
    bool hit;
  };
  // Comparisons with NaN are false, so the judge has to ask whether the distance is within the
  // radius; asking whether it is beyond would turn this case into a hit.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The radius is a circle with its edge included: 30 across and 40 up is a distance of exactly 50
  // and still hits.
  const Case cases[] = {{"on the goal", {0, 0, 0}, true},
                        {"50 to the right", {50, 0, 0}, true},
                        {"50.1 to the left", {-50.1f, 0, 0}, false},
                        {"30 across and 40 up", {30, 40, 0}, true},
                        {"51 down", {0, -51, 0}, false},
                        {"in front of the goal", {0, 0, -500}, true},
                        {"nowhere", {nan, 0, 0}, false}};
  // Far more rounds than there are cases, so the game does not end part-way through the table.
  game_->roundsToWin = 100;
  game_->nextRoundDelay = 0;
  game_->StartGame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WaitForTheNextRound();
    log_.Clear();
    StopAt(c.offset);
    // Compares the whole log, cleared just before, so a stop may write its verdict and nothing
    // else.
    EXPECT_EQ(log_.Texts(), (std::vector<std::string>{c.hit ? "Round WON!" : "Round LOST!"}));
  }
  EXPECT_EQ(game_->currentRound, 7);
  // Without a goal marker nothing can be hit.
  game_->winCheckPoint.Reset();
  WaitForTheNextRound();
  log_.Clear();
  StopAt({0, 0, 0});
  EXPECT_TRUE(log_.Contains("Round LOST!"));
}

class TargetRounds : public TargetGameTest,
                     public ::testing::WithParamInterface<std::vector<bool>> {};

TEST_P(TargetRounds, ThreeRoundsWinWhateverTheHitsAndColourTheirIndicators) {
  const std::vector<bool>& hits = GetParam();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i)) << "hidden until judged";
  game_->StartGame();
  for (int round = 0; round < 3; ++round) {
    // StartGame has opened the first round itself; only the later ones come after a pause.
    if (round > 0) WaitForTheNextRound();
    EXPECT_FALSE(ChoseGameScript::won);
    EXPECT_FALSE(log_.Contains("PLAYER WON THE GAME!"));
    // 10 is well within the radius of 50 and 200 well outside, so each round's verdict is the one
    // the parameter asks for.
    StopAt(hits[round] ? engine::Vector3(10, 0, 0) : engine::Vector3(200, 0, 0));
    EXPECT_TRUE(Shown(round));
    EXPECT_EQ(Indicator(round), hits[round] ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
    for (int later = round + 1; later < 3; ++later) EXPECT_FALSE(Shown(later));
  }
  EXPECT_TRUE(log_.Contains("PLAYER WON THE GAME!"));
  EXPECT_TRUE(ChoseGameScript::won);
  EXPECT_EQ(game_->currentRound, 3);
  // The start control after the last round changes nothing.
  game_->StartGame();
  EXPECT_FALSE(game_->isMoving);
  // Three times the pause between rounds, so a round still waiting to start would have begun by
  // now.
  Step(3 * 60);
  EXPECT_FALSE(game_->isMoving);
}

INSTANTIATE_TEST_SUITE_P(Target, TargetRounds,
                         ::testing::Values(std::vector<bool>{false, false, false},
                                           std::vector<bool>{true, true, true},
                                           std::vector<bool>{true, false, true}));

TEST_F(TargetGameTest, TapsBeforeTheStartAndDuringThePauseDoNothing) {
  Tap();
  EXPECT_EQ(game_->currentRound, 0);
  EXPECT_TRUE(log_.Texts().empty());
  game_->StartGame();
  Step(10);
  Tap();
  EXPECT_EQ(game_->currentRound, 1);
  // The pause: a second long, and taps in it are lost.
  const double stoppedAt = engine::Time::time() - engine::Time::deltaTime();
  Tap();
  // With the two taps this makes 24 frames, well inside the pause of 60.
  Step(20);
  Tap();
  EXPECT_EQ(game_->currentRound, 1);
  EXPECT_FALSE(game_->isMoving);
  WaitForTheNextRound();
  EXPECT_NEAR(engine::Time::time() - stoppedAt, 1, 2 * kDt);
}

TEST_F(TargetGameTest, TheStartControlResumesAPauseAndNoRoundFollowsTheLast) {
  game_->StartGame();
  Step(5);
  Tap();
  WaitForTheNextRound();
  Step(5);
  Tap();  // round 2; its pause is cut short by the start control
  // Starts round 3 at once while the pause after round 2 is still counting down; that countdown
  // must not start another round later.
  game_->StartGame();
  EXPECT_TRUE(game_->isMoving);
  Step(5);
  Tap();  // round 3, the last, while round 2's pause still runs
  EXPECT_EQ(game_->currentRound, 3);
  // Runs past the ends of both round 2's pause and one that round 3 might have begun.
  Step(2 * 60);
  EXPECT_FALSE(game_->isMoving) << "the pause that was cut short starts nothing";
  Tap();
  EXPECT_EQ(game_->currentRound, 3);
  auto texts = log_.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "PLAYER WON THE GAME!"), 1);
}

TEST_F(TargetGameTest, MoreRoundsThanIndicatorsLeaveTheMissingOnesAlone) {
  game_->roundsToWin = 4;
  game_->nextRoundDelay = 0;
  // Two kinds of gap: an empty entry for the second round, and no entry at all for the fourth.
  // Both are passed over without an error, and the third round still lights its own indicator.
  game_->roundIndicators[1].Reset();
  game_->StartGame();
  for (int round = 0; round < 4; ++round) {
    if (round > 0) WaitForTheNextRound();
    StopAt({0, 0, 0});
  }
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shown(2));
  EXPECT_EQ(game_->currentRound, 4);
  EXPECT_TRUE(log_.Contains("PLAYER WON THE GAME!"));
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
