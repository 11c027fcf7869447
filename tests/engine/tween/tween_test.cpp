/*
 * Checks the easing curves from a table, then runs tweens frame by frame and records what their
 * callbacks receive. A test creates a tween with callbacks that write to its locals, calls Step to
 * advance the clock and run the tween phase, and compares the values. The returned Tween is just a
 * handle: the tween keeps running when the handle is dropped, and copies of it control the same
 * tween. Running tweens are state of the whole process, so the fixture resets it around each test.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/startup.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::EaseValue;
using engine::FrameHooks;
using engine::FramePhase;
using engine::Time;
using engine::Tween;
using engine::Vector3;

// The value at half progress tells the curves apart, as all of them share their ends. It may leave
// [0, 1]: InBack dips to about -0.088 and OutElastic overshoots to about 1.016.
struct EaseCase {
  const char* name;
  Ease ease;
  float at_half;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, StartsAtZeroEndsAtOne) {
  const auto& c = GetParam();
  // The ends are compared exactly and just the middle with a tolerance, because a tween has to
  // finish on its end value without rounding.
  EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
  EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at_half, 1e-5f);
  EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
  // Outside [0, 1] the progress is clamped.
  EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
}

// Each Out value is one minus its In partner: InQuad gives 0.5 * 0.5 = 0.25 and OutQuad 0.75,
// InBounce 0.234375 and OutBounce 0.765625. The InOut curves cross 0.5 halfway by symmetry.
INSTANTIATE_TEST_SUITE_P(
    Tween, EaseTable,
    ::testing::Values(
        EaseCase{"Linear", Ease::Linear, 0.5f}, EaseCase{"InQuad", Ease::InQuad, 0.25f},
        EaseCase{"OutQuad", Ease::OutQuad, 0.75f}, EaseCase{"InOutQuad", Ease::InOutQuad, 0.5f},
        EaseCase{"InCubic", Ease::InCubic, 0.125f}, EaseCase{"OutCubic", Ease::OutCubic, 0.875f},
        EaseCase{"InOutCubic", Ease::InOutCubic, 0.5f}, EaseCase{"InQuart", Ease::InQuart, 0.0625f},
        EaseCase{"OutQuart", Ease::OutQuart, 0.9375f},
        EaseCase{"InSine", Ease::InSine, 0.29289322f},
        EaseCase{"OutSine", Ease::OutSine, 0.70710678f},
        EaseCase{"InOutSine", Ease::InOutSine, 0.5f}, EaseCase{"InExpo", Ease::InExpo, 0.03125f},
        EaseCase{"OutExpo", Ease::OutExpo, 0.96875f}, EaseCase{"InBack", Ease::InBack, -0.0876975f},
        EaseCase{"OutBack", Ease::OutBack, 1.0876975f},
        EaseCase{"InOutBack", Ease::InOutBack, 0.5f},
        EaseCase{"OutBounce", Ease::OutBounce, 0.765625f},
        EaseCase{"InBounce", Ease::InBounce, 0.234375f},
        EaseCase{"InOutQuart", Ease::InOutQuart, 0.5f},
        EaseCase{"InOutExpo", Ease::InOutExpo, 0.5f},
        EaseCase{"OutElastic", Ease::OutElastic, 1.015625f}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames driven by hand: time, then the tween phase alone.
class TweenTest : public ::testing::Test {
 protected:
  // State is reset before the engine opens, so nothing from an earlier test carries into it. Error
  // output is silenced because some tests provoke errors on purpose, and TearDown turns it back
  // on.
  void SetUp() override {
    engine::ProcessState::ResetAll();
    Time::Reset();
    engine::Debug::SetStderrEnabled(false);
    ASSERT_TRUE(startup_.Open().ok());
  }
  void TearDown() override {
    startup_.Close();
    engine::ProcessState::ResetAll();
    Time::Reset();
    engine::Debug::SetStderrEnabled(true);
  }
  // The clock moves first, since tweens take the frame's time from it. A dt of 0.5 at time scale 1
  // moves a tween of one second halfway.
  static void Step(float dt) {
    Time::Advance(dt);
    FrameHooks::Run(FramePhase::Tweens);
  }

  engine::Startup startup_;
};

// With OutQuad, half the time covers 0.75 of the way: 0.1 + 0.2 * 0.75 = 0.25. The third Step
// shows that a finished tween calls neither callback again.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndIsExact) {
  std::vector<float> seen;
  int completions = 0;
  Tween t = Tween::Float(0.1f, 0.3f, 1.0f, [&](float v) { seen.push_back(v); });
  t.OnComplete([&] { completions++; });
  EXPECT_TRUE(t.IsActive());
  Step(0.5f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0], 0.1f + 0.2f * 0.75f, 1e-6f);
  Step(0.5f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], 0.3f);  // the end value itself, not a rounding of it
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  Step(0.5f);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(completions, 1);
}

struct StepCase {
  const char* name;
  float dt;
  float duration;
  int frames;  // the frame that completes
};

class CompletionTable : public TweenTest, public ::testing::WithParamInterface<StepCase> {};

// Steps such as 1/60 have no exact binary form, so their sum may land a hair beside the duration.
// Completion must still fall on the expected frame, neither one early nor one late.
TEST_P(CompletionTable, CompletesExactlyAtTheDuration) {
  const auto& c = GetParam();
  int frame = 0, completed_at = 0;
  float last = -1;
  // The completion callback captures the loop counter by reference and so notes the frame it runs
  // in.
  Tween::Float(0, 1, c.duration, [&](float v) { last = v; }).SetEase(Ease::Linear).OnComplete([&] {
    completed_at = frame;
  });
  // Two extra frames run past the end, so a late or repeated completion would overwrite
  // completed_at with a larger number. With zero duration the frame before completion would be
  // frame 0, which the loop never reaches, so that check is skipped.
  for (frame = 1; frame <= c.frames + 2; ++frame) {
    Step(c.dt);
    if (frame == c.frames - 1) {
      EXPECT_LT(last, 1.0f);
    }
  }
  EXPECT_EQ(completed_at, c.frames);
  EXPECT_EQ(last, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Tween, CompletionTable,
                         ::testing::Values(StepCase{"tenths", 0.1f, 1.0f, 10},
                                           StepCase{"sixtieths", 1.0f / 60, 1.0f, 60},
                                           StepCase{"thirtieths_of_0_7", 0.7f / 30, 0.7f, 30},
                                           StepCase{"sevenths_of_0_3", 0.3f / 7, 0.3f, 7},
                                           StepCase{"quarters", 0.25f, 2.0f, 8},
                                           StepCase{"zero_duration", 0.1f, 0.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tweens update in the order they were made, so the last write stays. In the first frame the
// property gets 2.5 and then 150; in the third just the first tween is left, giving 10 * 0.75 =
// 7.5.
TEST_F(TweenTest, LaterTweenOnOnePropertyWinsEachFrame) {
  float property = 0;
  Tween::Float(0, 10, 1.0f, [&](float v) { property = v; }).SetEase(Ease::Linear);
  Tween::Float(100, 200, 0.5f, [&](float v) { property = v; }).SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_FLOAT_EQ(property, 150);
  Step(0.25f);
  EXPECT_FLOAT_EQ(property, 200);
  Step(0.25f);  // the later one is done; the first one drives it again
  EXPECT_FLOAT_EQ(property, 7.5f);
}

TEST_F(TweenTest, KillWithoutCompletionLeavesTheValue) {
  float value = 0;
  bool completed = false;
  Tween t =
      Tween::Float(0, 10, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
      });
  Step(0.5f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  // A tween still running would reach 10 here and complete.
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndOnce) {
  Vector3 value;
  int completions = 0;
  Tween t =
      Tween::Value(Vector3::zero, Vector3(4, 0, 0), 1.0f, [&](const Vector3& v) { value = v; })
          .SetDelay(5)
          .OnComplete([&] { completions++; });
  Step(0.1f);  // still waiting out its delay
  Tween copy = t;
  // The copy ends the tween that t refers to as well. The end value is delivered although the
  // delay never ran out, and the later Kill(true) on t finds nothing left to complete.
  copy.Kill(true);
  EXPECT_EQ(value, Vector3(4, 0, 0));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  Step(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LinkedTweenDiesSilentlyWithItsObject) {
  auto life = std::make_shared<engine::Life>();
  int updates = 0;
  bool completed = false;
  Tween t = Tween::Float(0, 1, 1.0f, [&](float) { updates++; }).SetLink(life).OnComplete([&] {
    completed = true;
  });
  Step(0.1f);
  EXPECT_EQ(updates, 1);
  // The flag alone changes while the test still holds the pointer, and the tween counts as dead at
  // once, before another frame runs.
  life->alive = false;
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);  // a dead object's tween runs nothing, not even when completed
  Step(0.1f);
  Step(5);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(completed);
  // Linked to an object already gone: never runs.
  Tween::Float(0, 1, 1.0f, [&](float) { updates++; }).SetLink(engine::LifeToken());
  Step(0.1f);
  EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, DelayThenRun) {
  std::vector<float> seen;
  Tween::Float(0, 1, 1.0f, [&](float v) { seen.push_back(v); })
      .SetEase(Ease::Linear)
      .SetDelay(0.5f);
  Step(0.25f);
  Step(0.25f);
  EXPECT_EQ(seen, std::vector<float>{0.0f});  // the delay just ended: the start value
  Step(0.25f);
  // Brings the running time to 1.25, past the duration, and the value stops at 1.
  Step(1.0f);
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 1.0f}));
}

TEST_F(TweenTest, ScaledByDefaultUnscaledOnRequest) {
  float scaled = 0, unscaled = 0;
  Tween::Float(0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tween::Float(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
  Time::SetTimeScale(0);
  Step(0.5f);
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  Time::SetTimeScale(2);
  Step(0.25f);
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

TEST_F(TweenTest, TweenMadeInACallbackStartsNextFrame) {
  std::vector<std::string> order;
  Tween::Float(0, 1, 0.0f, [&](float) { order.push_back("first"); }).OnComplete([&] {
    Tween::Float(0, 1, 1.0f, [&](float v) {
      order.push_back("second " + std::to_string(v));
    }).SetEase(Ease::Linear);
  });
  Step(0.5f);
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  Step(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second 0.500000"}));
}

TEST_F(TweenTest, CallbackExceptionsAreLoggedAndTheFrameGoesOn) {
  engine::LogCapture log;
  int updates = 0, completions = 0;
  float other = 0;
  Tween::Float(0, 1, 0.2f, [&](float) {
    // The counter rises before the throw, so the failed call is counted. The second call, in the
    // frame that ends the tween, shows that an exception does not stop it.
    if (updates++ == 0) throw std::runtime_error("bad value");
  }).OnComplete([&] {
    completions++;
    throw std::runtime_error("bad end");
  });
  Tween::Float(0, 1, 0.2f, [&](float v) { other = v; });
  Step(0.1f);
  Step(0.1f);
  Step(0.1f);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(other, 1.0f);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"Exception in a tween's update callback: bad value",
                                      "Exception in a tween's completion callback: bad end"}));
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, HandlesAndReset) {
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.SetEase(Ease::Linear).SetDelay(1).Kill(true);  // harmless

  int updates = 0;
  Tween t = Tween::Float(0, 1, 10.0f, [&](float) { updates++; });
  // The reset drops the running tween, so the handle turns inactive and its callback is never
  // reached.
  engine::ProcessState::ResetAll();
  EXPECT_FALSE(t.IsActive());
  Step(0.1f);
  EXPECT_EQ(updates, 0);
  // After a reset the runner hooks itself in again, once.
  Tween::Float(0, 1, 10.0f, [&](float) { updates++; });
  // A runner hooked in twice would update the tween twice in this frame and count 2.
  Step(0.1f);
  EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, ToReadsItsStartWhenItStarts) {
  Color colour = Color::black;
  Tween::To<Color>([&] { return colour; }, [&](const Color& c) { colour = c; }, Color::white, 1.0f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f);
  colour = Color::red;  // changed before the tween starts: the start follows
  Step(0.5f);
  EXPECT_EQ(colour, Color::red);
  // Halfway from red to white is (1, 0.5, 0.5). Had the start been read at creation, it would have
  // been black, and the halfway colour grey.
  Step(0.5f);
  EXPECT_EQ(colour, Color(1, 0.5f, 0.5f, 1));
  Step(0.5f);
  EXPECT_EQ(colour, Color::white);
}

}  // namespace
