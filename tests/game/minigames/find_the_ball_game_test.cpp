// The cup game on fixed 1/60 s steps: its opening, shuffles and reveals by
// the clock, what a tap counts for, and the deal of the places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_driver.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/minigames/chose_game_script.h"
#include "game/minigames/find_the_ball_game.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Time;
using engine::Transform;
using engine::Vector3;
using game::ChoseGameScript;
using game::FindTheBallGame;

// Three cups raised over their markers on a table, a handle on each, the
// ball lying in front, a camera looking down at them: inactive until Play.
class CupGameTest : public testing_support::GameFixture {
 public:
  void SetUp() override {
    GameFixture::SetUp();
    // A fixed seed makes the hiding place and the deals repeat from run to run.
    engine::Random::InitState(26);
    GameObject& eye = GameObject::Create("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition(Vector3(0, 3, -8));
    eye.transform().LookAt(Vector3(0, 0.5f, 0));
    camera_ = &eye.AddComponent<engine::Camera>();
    chooser_ = &GameObject::Create("Chooser").AddComponent<ChoseGameScript>();

    root_ = &GameObject::Create("Cups");
    // Must come before the game component is added: activation starts the game's clock and reads
    // the markers, so the lists, the ball and the chooser have to be in place by then.
    root_->SetActive(false);
    game_ = &root_->AddComponent<FindTheBallGame>();
    game_->choseGameManager = chooser_;
    for (int i = 0; i < 3; ++i) {
      const float x = (i - 1) * 2.0f;
      GameObject& marker = Child("Marker", root_->transform(), Vector3(x, 0, 0));
      GameObject& cup = Child("Cup " + std::to_string(i), root_->transform(), Vector3(x, 1.5f, 0));
      GameObject& body = Child("Body", cup.transform(), Vector3(0, 0.6f, 0));
      body.transform().SetLocalScale(Vector3(1, 0.6f, 1));
      // A height of 2 scaled by 0.6 is 1.2, centred 0.6 above the cup's origin, so the body
      // reaches from the cup's base to 1.2 above it.
      body.AddComponent<engine::BoxCollider>().size = Vector3(1, 2, 1);
      // Centred at 0.7 and 0.4 wide, the handle covers x from 0.5 to 0.9 and so begins where the
      // body ends. It is a separate collider, so a hit on it has to be traced up to the cup.
      GameObject& handle = Child("Handle", cup.transform(), Vector3(0.7f, 0.6f, 0));
      handle.transform().SetLocalScale(Vector3(0.4f, 0.2f, 0.2f));
      handle.AddComponent<engine::BoxCollider>();
      game_->positions.push_back(marker.transform());
      game_->cups.push_back(cup.transform());
    }
    GameObject& ball = Child("Ball", root_->transform(), Vector3(0, 0.25f, -1.2f));
    ball.transform().SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    ball.AddComponent<engine::SphereCollider>();
    game_->ball = ball;
  }

  static GameObject& Child(const std::string& name, Transform& parent, Vector3 local) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetParent(&parent, false);
    object.transform().SetLocalPosition(local);
    return object;
  }

  // The chooser's activation, at engine time `startedAt_`.
  void Play() {
    root_->SetActive(true);
    startedAt_ = Time::time();
  }
  double Since() const { return Time::time() - startedAt_; }
  bool RunToPick() {
    // Twenty seconds is well above the longest expected wait, 13 s from the opening. It returns at
    // once if a pick is already open.
    return RunUntil([&] { return game_->canPick; }, 20 * 60, "the first pick");
  }

  Transform& Cup(int i) { return *game_->cups[i]; }
  int CorrectIndex() {
    for (int i = 0; i < 3; ++i)
      if (game_->cups[i] == game_->correctCup) return i;
    // No cup holds the ball yet. WrongIndex would then give 0, so both helpers are of use only
    // once the ball is hidden.
    return -1;
  }
  int WrongIndex() { return (CorrectIndex() + 1) % 3; }

  // A finger (or the mouse) down on a world point, in the next frame.
  void TapWorld(Vector3 world, bool mouse = false) {
    // Goes from world to pixels, so the game has to find the cup from the screen point. What
    // counts is the first collider on that line of sight, which need not be the object at the
    // given point.
    const Vector3 s = camera_->WorldToScreenPoint(world);
    if (mouse) {
      engine::InputDriver::PressMouse(0, engine::Vector2(s.x, s.y));
      Step();
      engine::InputDriver::ReleaseMouse(0);
      Step();
    } else {
      // Both branches take two frames, with the press seen in the first; the timing tests subtract
      // one frame for this.
      engine::InputDriver::Tap(engine::Vector2(s.x, s.y));
      Step(2);
    }
  }
  Vector3 BodyOf(int i) { return Cup(i).position() + Vector3(0, 0.6f, 0); }

  size_t Count(const std::string& line) {
    // Compares whole lines, so a message that merely contains the text is not counted.
    auto texts = log_.Texts();
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), line));
  }

  engine::Camera* camera_ = nullptr;
  ChoseGameScript* chooser_ = nullptr;
  GameObject* root_ = nullptr;
  FindTheBallGame* game_ = nullptr;
  double startedAt_ = 0;
};

TEST(CupEase, IsAClampedSineEaseOut) {
  struct Case {
    float t, e;
  };
  // The values follow sin(t x 90 degrees) with negative results raised to 0: 1/3 gives sin 30 =
  // 0.5 and 0.5 gives sin 45 = 0.7071. At t = 2 the sine of 180 degrees is 0, so the end value 1
  // belongs to t = 1 alone.
  const Case cases[] = {{-0.5f, 0}, {0, 0}, {1.0f / 3, 0.5f}, {0.5f, 0.70710678f}, {1, 1}, {2, 0}};
  for (const auto& c : cases) EXPECT_NEAR(FindTheBallGame::Ease(c.t), c.e, 1e-6) << "t " << c.t;
}

// The clock runs 5 s of waiting, 1 s of settling, 2 s until the ball is hidden and 5 shuffles of 1
// s each, which puts the first pick at 13 s. The tolerances widen along the way because each wait
// ends on a whole frame and the overshoots add up.
TEST_F(CupGameTest, OpensSettlesHidesTheBallAndShufflesBeforeTheFirstPick) {
  Play();
  // These are the markers' places at height 0, not the cups' raised ones at 1.5, and they are
  // filled by the activation itself, before any frame.
  EXPECT_EQ(game_->startPositions,
            (std::vector<Vector3>{Vector3(-2, 0, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)}));
  EXPECT_EQ(game_->targetPositions.size(), 3u);
  // Five seconds of waiting: the cups stand where the scene put them.
  RunUntil([&] { return Cup(0).position().y < 1.5f; }, 6 * 60, "the cups to settle");
  EXPECT_GE(Since(), 5 - 1e-6);
  EXPECT_LT(Since(), 5 + 2.5 * kDt);
  // Then they come down onto the markers' height in one second, eased.
  float t = 0;
  while (Cup(0).position().y > 0) {
    t += kDt;
    // Ends the test if the cups do not come down, since the loop otherwise waits for the height to
    // reach 0. A third of a second in, the cups should be at 1.5 x (1 - 0.5) = 0.75.
    ASSERT_LT(t, 1.1f);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(Cup(i).position().y, 1.5f * (1 - FindTheBallGame::Ease(t)), 1e-4);
    EXPECT_FLOAT_EQ(Cup(1).position().x, 0);
    Step();
  }
  EXPECT_NEAR(Since(), 6, 3 * kDt);
  EXPECT_EQ(&game_->ball->transform().parent()->gameObject(), root_) << "not hidden yet";
  // Two seconds later the ball lies under a cup, which carries it.
  RunUntil([&] { return static_cast<bool>(game_->correctCup); }, 3 * 60, "the ball hidden");
  EXPECT_NEAR(Since(), 8, 4 * kDt);
  EXPECT_EQ(game_->ball->transform().parent(), game_->correctCup.get());
  // Half a unit above the cup's origin, which is inside the body's 1.2.
  EXPECT_EQ(game_->ball->transform().localPosition(), Vector3(0, 0.5f, 0));

  // Taps while shuffling count for nothing.
  RunUntil([&] { return Since() > 12.5; }, 5 * 60, "the last shuffle");
  // Three taps take six frames, 0.1 s, so they all fall before the pick opens at about 13 s.
  for (int i = 0; i < 3; ++i) TapWorld(BodyOf(i));
  EXPECT_FALSE(game_->canPick);
  EXPECT_FALSE(log_.ContainsSubstring("cup!")) << "neither picked nor ready";
  // Five moves of half a second, each with its half-second pause, then the pick.
  ASSERT_TRUE(RunToPick());
  EXPECT_NEAR(Since(), 13, 12 * kDt);
  EXPECT_EQ(Count("Pick a cup!"), 1u);
  std::vector<Vector3> places;
  for (int i = 0; i < 3; ++i) places.push_back(Cup(i).position());
  // The order is random, but the comparison is exact: each move has to end on its place and not
  // merely near it, and no two cups may share one.
  EXPECT_TRUE(std::is_permutation(places.begin(), places.end(), game_->startPositions.begin()));
  EXPECT_EQ(game_->ball->transform().parent(), game_->correctCup.get()) << "it moved with its cup";
}

TEST_F(CupGameTest, WithoutShufflesThePickOpensAsTheBallIsHidden) {
  // Set before Play, so that the opening sequence goes straight from hiding the ball at 5 + 1 + 2
  // = 8 s to the pick.
  game_->totalShuffles = 0;
  Play();
  ASSERT_TRUE(RunToPick());
  EXPECT_NEAR(Since(), 8, 4 * kDt);
  EXPECT_TRUE(game_->correctCup);
  EXPECT_TRUE(log_.Contains("Pick a cup!"));
}

// What a tap counts for once the cups wait for a pick.
struct TapCase {
  const char* what;
  // A function rather than a point, because the right cup is known only after the game has hidden
  // the ball and moved the cups.
  std::function<Vector3(CupGameTest&)> where;
  bool mouse;
  bool counts;  // a pick is made
  bool wins;
};

class CupTaps : public CupGameTest, public ::testing::WithParamInterface<TapCase> {
 public:
  static Vector3 HandleOfTheRightCup(CupGameTest& t) {
    // 0.85 lies within the handle's 0.5 to 0.9 and beyond the body's edge at 0.5, so the point is
    // on the handle alone.
    return t.Cup(t.CorrectIndex()).position() + Vector3(0.85f, 0.6f, 0);
  }
};

TEST_P(CupTaps, CountForTheCupAboveTheColliderHit) {
  const TapCase& c = GetParam();
  Play();
  ASSERT_TRUE(RunToPick());
  // Taken before the tap, because a pick changes the ball's parent; its world position must
  // survive that, or the ball would jump as the cup lifts.
  const Vector3 ball = game_->ball->transform().position();
  TapWorld(c.where(*this), c.mouse);
  // Any pick closes the picking, right or wrong, while a tap that meets no cup leaves it open.
  EXPECT_EQ(game_->canPick, !c.counts);
  EXPECT_EQ(log_.Contains("You WIN! 🎉"), c.wins);
  EXPECT_EQ(log_.Contains("Wrong cup! Revealing..."), c.counts && !c.wins);
  EXPECT_EQ(ChoseGameScript::won, c.wins);
  if (c.counts) {
    EXPECT_EQ(&game_->ball->transform().parent()->gameObject(), root_) << "the ball is let go";
    EXPECT_EQ(game_->ball->transform().position(), ball) << "where it lay";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cups, CupTaps,
    ::testing::Values(
        TapCase{"the right cup", [](CupGameTest& t) { return t.BodyOf(t.CorrectIndex()); }, false,
                true, true},
        TapCase{"the right cup, with the mouse",
                [](CupGameTest& t) { return t.BodyOf(t.CorrectIndex()); }, true, true, true},
        TapCase{"a handle of the right cup", &CupTaps::HandleOfTheRightCup, false, true, true},
        TapCase{"the ball under its cup",
                [](CupGameTest& t) {
                  // Without the cup's body in the way the ray meets the ball.
                  t.Cup(t.CorrectIndex()).GetChild(0)->gameObject().SetActive(false);
                  return t.game_->ball->transform().position();
                },
                false, true, true},
        TapCase{"another cup", [](CupGameTest& t) { return t.BodyOf(t.WrongIndex()); }, false, true,
                false},
        TapCase{"beside the cups", [](CupGameTest&) { return Vector3(0, 3, 0); }, false, false,
                false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "another cup" becomes
      // "another_cup".
      std::string name = info.param.what;
      std::replace_if(
          name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
      return name;
    });

TEST_F(CupGameTest, ARightPickLiftsTheCupAtOnceAndWinsOnce) {
  Play();
  ASSERT_TRUE(RunToPick());
  const int right = CorrectIndex();
  const float down = Cup(right).position().y;
  TapWorld(BodyOf(right));
  EXPECT_TRUE(ChoseGameScript::won);
  // Lifted by revealHeight over half a second, starting in the pick's frame.
  EXPECT_GT(Cup(right).position().y, down);
  // Half a second, on top of the two frames the tap has used, so the lift has ended and the height
  // can be compared exactly.
  Step(30);
  EXPECT_FLOAT_EQ(Cup(right).position().y, down + game_->revealHeight);
  EXPECT_LT(game_->ball->transform().position().y, down + game_->revealHeight) << "shown";
  // Nothing counts any more.
  TapWorld(BodyOf((right + 1) % 3));
  // Longer than the 5 s before a wrong pick's reveal and the shuffles after it, so a late effect
  // of the second tap would show up here.
  Step(12 * 60);
  EXPECT_EQ(Count("You WIN! 🎉"), 1u);
  EXPECT_FALSE(log_.ContainsSubstring("Wrong cup"));
  EXPECT_FALSE(game_->canPick);
}

TEST_F(CupGameTest, AWrongPickRevealsAfterFiveSecondsThenReshufflesAndPicksAgain) {
  Play();
  ASSERT_TRUE(RunToPick());
  // An index into the cups, not a place on the table, so it still names the same cup after the
  // reshuffle.
  const int wrong = WrongIndex();
  TapWorld(BodyOf(wrong));
  const double pickedAt = Time::time() - kDt;  // the press was the first of the two frames
  ASSERT_TRUE(log_.Contains("Wrong cup! Revealing..."));
  EXPECT_FALSE(ChoseGameScript::won);
  RunUntil([&] { return Cup(wrong).position().y > 0; }, 6 * 60, "the reveal");
  EXPECT_NEAR(Time::time() - pickedAt, 5, 2 * kDt);
  RunUntil([&] { return Cup(wrong).position().y >= 1; }, 60, "the cup up");
  EXPECT_FLOAT_EQ(Cup(wrong).position().y, 1);
  EXPECT_NEAR(Time::time() - pickedAt, 5.5, 3 * kDt);
  // Up for a second and a half, then straight back down.
  RunUntil([&] { return Cup(wrong).position().y < 1; }, 3 * 60, "the cup down");
  EXPECT_NEAR(Time::time() - pickedAt, 7, 4 * kDt);
  EXPECT_FLOAT_EQ(Cup(wrong).position().y, 0) << "at once, not eased";
  EXPECT_EQ(game_->ball->transform().parent(), game_->correctCup.get()) << "hidden again";
  EXPECT_FALSE(game_->canPick);
  ASSERT_TRUE(RunToPick());
  // The cup is down at 7 s and five shuffles of 1 s follow; the opening's waits are not repeated.
  EXPECT_NEAR(Time::time() - pickedAt, 12, 10 * kDt);
  EXPECT_EQ(Count("Pick a cup!"), 2u);
  // No limit to the retries: a wrong pick again, then the right one.
  TapWorld(BodyOf(WrongIndex()));
  ASSERT_TRUE(RunToPick());
  TapWorld(BodyOf(CorrectIndex()));
  EXPECT_TRUE(ChoseGameScript::won);
  EXPECT_EQ(Count("Wrong cup! Revealing..."), 2u);
}

TEST_F(CupGameTest, EveryDealOfThePlacesIsEquallyLikelyAndAStillDealLeavesTheCups) {
  game_->totalShuffles = 0;
  Play();
  ASSERT_TRUE(RunToPick());
  game_->StopAllCoroutines();
  std::map<std::vector<float>, int> deals;
  const int kDeals = 6000;
  for (int i = 0; i < kDeals; ++i) {
    // The deal is in targetPositions as soon as the coroutine is started. Stopping it then drops
    // the move, so 6000 deals need no frames at all.
    game_->StartCoroutine(game_->ShuffleCups(1));
    // The places differ only in x, so the three x values in cup order identify a deal.
    std::vector<float> xs;
    for (const Vector3& p : game_->targetPositions) xs.push_back(p.x);
    ++deals[xs];
    game_->StopAllCoroutines();
  }
  ASSERT_EQ(deals.size(), 6u) << "every order of three places";
  // 1000 of each order are expected, with a standard deviation of about 29, so 150 leaves roughly
  // five deviations of room.
  for (const auto& [order, count] : deals) EXPECT_NEAR(count, kDeals / 6, 150);
  EXPECT_GT((deals[{-2, 0, 2}]), 0) << "the deal may leave every cup where it is";

  // A move with such a deal only sets the same places again.
  for (int tries = 0; tries < 100; ++tries) {
    // Puts the cups back each time, as an abandoned move may have shifted them.
    for (int i = 0; i < 3; ++i) Cup(i).SetPosition(game_->startPositions[i]);
    game_->StartCoroutine(game_->ShuffleCups(1));
    // Leaves the loop with the coroutine still running, since the frames below watch that very
    // move. One deal in six is still, so 100 tries without one are next to impossible.
    if (game_->targetPositions == game_->startPositions) break;
    game_->StopAllCoroutines();
  }
  ASSERT_EQ(game_->targetPositions, game_->startPositions);
  // Thirty frames are the half second of one move. The check is exact in each of them, so a cup
  // may not even waver between two equal places.
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Cup(i).position(), game_->startPositions[i]);
  }
}

}  // namespace
