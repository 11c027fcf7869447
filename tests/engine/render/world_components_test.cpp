/*
 * Checks components that keep state on a game object: animator parameters, video playback and line
 * positions. Video time moves only as the fixture steps frames of 1/60 second, scaled by the
 * global time scale, so expected times are frame counts divided by 60. Misuse is expected to leave
 * the state alone and write a log entry, which the tests read through the fixture's log.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/video_player.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Animator;
using engine::AnimatorParameterType;
using engine::GameObject;
using engine::LogLevel;
using engine::VideoClip;
using engine::VideoPlayer;

class WorldComponents : public testing_support::GameFixture {};

TEST_F(WorldComponents, AnimatorKeepsTypedParametersAndCountsTriggers) {
  auto& animator = GameObject::Create("avatar").AddComponent<Animator>();
  animator.AddParameter("Speed", AnimatorParameterType::Float);
  animator.AddParameter("Step", AnimatorParameterType::Int);
  animator.AddParameter("Walking", AnimatorParameterType::Bool);
  animator.AddParameter("Wave", AnimatorParameterType::Trigger);

  animator.SetFloat("Speed", 2.5f);
  animator.SetInteger("Step", 3);
  animator.SetBool("Walking", true);
  animator.SetTrigger("Wave");
  // Set again without a reset between: the trigger is simply still set, but the count goes up with
  // each call.
  animator.SetTrigger("Wave");
  EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator.GetInteger("Step"), 3);
  EXPECT_TRUE(animator.GetBool("Walking"));
  EXPECT_TRUE(animator.IsTriggerSet("Wave"));
  EXPECT_EQ(animator.TriggerCount("Wave"), 2);
  animator.ResetTrigger("Wave");
  EXPECT_FALSE(animator.IsTriggerSet("Wave"));
  EXPECT_EQ(animator.TriggerCount("Wave"), 2) << "resetting keeps the count";

  // Wrong names and wrong types change nothing and say so.
  animator.SetFloat("Step", 9);
  animator.SetTrigger("Jump");
  EXPECT_EQ(animator.GetInteger("Step"), 3);
  // Reading with the wrong type gives 0, not the stored 3 converted to a float.
  EXPECT_EQ(animator.GetFloat("Step"), 0.0f);
  EXPECT_EQ(animator.TriggerCount("Jump"), 0);
  // The whole list is compared, so the mismatched reads just above must add no warnings of their
  // own.
  EXPECT_EQ(log_.Texts(LogLevel::Warning),
            (std::vector<std::string>{"Animator on 'avatar': parameter 'Step' is not a float",
                                      "Animator on 'avatar': no parameter named 'Jump'"}));

  // A copy carries the parameters as they stand.
  auto& copy = *engine::Instantiate(animator.gameObject()).GetComponent<Animator>();
  EXPECT_EQ(copy.GetFloat("Speed"), 2.5f);
  // The count is copied too, although the trigger itself was reset before the copy.
  EXPECT_EQ(copy.TriggerCount("Wave"), 2);
}

class Videos : public testing_support::GameFixture {
 protected:
  // The length is in seconds. Setting a clip does not start it; a test must call Play.
  VideoPlayer& MakePlayer(double length) {
    auto& player = GameObject::Create("screen").AddComponent<VideoPlayer>();
    player.SetClip(std::make_shared<VideoClip>("intro", length));
    return player;
  }
};

TEST_F(Videos, PlaysForTheClipsLengthInGameTime) {
  auto& player = MakePlayer(1.0);
  EXPECT_FALSE(player.isPlaying());
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  Step(59);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_NEAR(player.time(), 59.0 / 60, 1e-4);
  // The 61 frames in total pass the end by one, so the result does not hang on rounding at exactly
  // 60. The time is held at the clip's length rather than running past it.
  Step(2);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_DOUBLE_EQ(player.time(), 1.0);
  player.Play();  // after the end: from the start again
  EXPECT_TRUE(player.isPlaying());
  EXPECT_NEAR(player.time(), 0, 1e-9);
}

// A copy of a playing player takes its clip and settings, not its clock.
TEST_F(Videos, ACopyOfAPlayingPlayerStartsStopped) {
  auto& player = MakePlayer(2.0);
  player.isLooping = true;
  player.Play();
  // Half a second in, so a copied clock would show as 0.5 instead of 0.
  Step(30);
  auto& copy = *engine::Instantiate(player.gameObject()).GetComponent<VideoPlayer>();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_FALSE(copy.isPaused());
  EXPECT_EQ(copy.time(), 0);
  EXPECT_EQ(copy.clip(), player.clip());
  EXPECT_TRUE(copy.isLooping);
  copy.Play();
  // The two clocks run apart: the copy has had 6 frames, 0.1 s, and the original 36 frames, 0.6 s.
  Step(6);
  EXPECT_NEAR(copy.time(), 0.1, 1e-4);
  EXPECT_NEAR(player.time(), 0.6, 1e-4);
}

TEST_F(Videos, PauseHoldsTimeScaleStretchesLoopingNeverEnds) {
  auto& player = MakePlayer(1.0);
  player.Play();
  Step(30);
  player.Pause();
  EXPECT_FALSE(player.isPlaying());
  // Two seconds pass, longer than the clip, so a clock that ran on while paused would have reached
  // the end.
  Step(120);
  EXPECT_NEAR(player.time(), 0.5, 1e-4);
  player.Play();
  // Each frame now counts for 1/120 s. Starting from 0.5, 58 frames reach about 0.983, just short
  // of the end, so the player must still be running.
  engine::Time::SetTimeScale(0.5f);
  Step(58);  // 58 / 120 s of game time
  EXPECT_TRUE(player.isPlaying());
  EXPECT_NEAR(player.time(), 0.5 + 58.0 / 120, 1e-4);
  engine::Time::SetTimeScale(1);
  player.isLooping = true;
  // 200 frames are about 3.3 s, several times the clip's length, so the time must have wrapped to
  // stay below 1.
  Step(200);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_LT(player.time(), 1.0);
}

TEST_F(Videos, StopsOnANewClipOnDisableAndRefusesToPlayNothing) {
  auto& player = MakePlayer(5.0);
  player.Play();
  Step(10);
  // Has the same length as the old clip, so it is the change of clip itself that must stop
  // playback.
  player.SetClip(std::make_shared<VideoClip>("next", 5.0));
  EXPECT_FALSE(player.isPlaying());
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  // Switching the object off stops the player, and switching it on again does not resume it.
  player.gameObject().SetActive(false);
  player.gameObject().SetActive(true);
  EXPECT_FALSE(player.isPlaying());

  auto& empty = GameObject::Create("blank").AddComponent<VideoPlayer>();
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "VideoPlayer on 'blank': Play without a clip"));
}

TEST_F(Videos, ThePictureOfAPlayingClipReachesTheTargetTexture) {
  auto frame = engine::Texture2D::Create(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) frame->SetPixel(x, y, engine::Color(0, 1, 0));
  auto& player = GameObject::Create("screen").AddComponent<VideoPlayer>();
  // The target is set before Play because no frame is stepped afterwards: the picture must be
  // drawn by Play itself.
  player.targetTexture = engine::RenderTexture::Create(8, 8, false);
  player.SetClip(std::make_shared<VideoClip>("green", 3.0, frame));
  player.Play();
  // A one-colour frame looks the same however it is scaled from 2x2 to 8x8, and channels of 0 and
  // 1 survive byte storage, so an exact comparison works.
  EXPECT_EQ(player.targetTexture->GetPixel(4, 4), engine::Color(0, 1, 0));
}

TEST_F(WorldComponents, LinePositionsGrowShrinkAndRefuseBadIndices) {
  auto& line = GameObject::Create("route").AddComponent<engine::LineRenderer>();
  line.SetPositionCount(3);
  line.SetPosition(2, engine::Vector3(1, 2, 3));
  EXPECT_EQ(line.GetPosition(2), engine::Vector3(1, 2, 3));
  // Positions that were never set start at zero.
  EXPECT_EQ(line.GetPosition(0), engine::Vector3::zero);
  // Index 3 is one past the last of three. It is refused with an error and does not make the line
  // grow.
  line.SetPosition(3, engine::Vector3(9, 9, 9));
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "LineRenderer on 'route': position index 3 is out of range (count 3)"));
  line.SetPositionCount(0);
  EXPECT_EQ(line.positionCount(), 0);
  line.startWidth = 2;
  line.endWidth = 0;
  line.startColor = engine::Color(1, 0, 0);
  line.endColor = engine::Color(0, 0, 1);
  // The material's colour multiplies the line's own, which is where the alpha of 0.5 below comes
  // from.
  line.material = engine::Material::Create(engine::Color(1, 1, 1, 0.5f));
  // Width runs linearly from start to end: 2 + (0 - 2) * 0.25 = 1.5.
  EXPECT_FLOAT_EQ(line.WidthAt(0.25f), 1.5f);
  // Halfway between red and blue is (0.5, 0, 0.5) at full alpha, and the material then halves the
  // alpha.
  EXPECT_EQ(line.ColorAt(0.5f), engine::Color(0.5f, 0, 0.5f, 0.5f));
}

}  // namespace
