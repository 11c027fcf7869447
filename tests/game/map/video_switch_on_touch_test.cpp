/*
 * Steps a video switch through short lists of single-colour clips and checks which clip plays,
 * from what time and with what picture. NewSwitch builds the switch, its player and the target
 * texture; a test may still change currentIndex or videoPlayer until the first Step, which starts
 * the opening clip. After that, NextVideo stands for a press. Results are read from the player's
 * clip and time and from the target texture, which the fixture holds as well as the player.
 */
#include "game/map/video_switch_on_touch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::VideoClip;

std::shared_ptr<VideoClip> Clip(const std::string& name, engine::Color colour) {
  auto frame = engine::Texture2D::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) frame->SetPixel(x, y, colour);
  frame->Apply();
  return std::make_shared<VideoClip>(name, 3.0, frame);
}

class VideoSwitch : public testing_support::GameFixture {
 protected:
  game::VideoSwitchOnTouch& NewSwitch(int clips) {
    GameObject& screen = GameObject::Create("ClipScreen");
    player_ = &screen.AddComponent<engine::VideoPlayer>();
    target_ = engine::RenderTexture::Create(4, 4, false);
    player_->targetTexture = target_;
    auto& videos = screen.AddComponent<game::VideoSwitchOnTouch>();
    videos.videoPlayer = *player_;
    // Three colours, so a test may ask for at most 3 clips; a larger count would read past the
    // array.
    const engine::Color colours[] = {engine::Color::red, engine::Color::green, engine::Color::blue};
    for (int i = 0; i < clips; ++i)
      videos.clips.push_back(Clip("clip" + std::to_string(i), colours[i]));
    return videos;
  }
  std::string Playing() const {
    return player_->isPlaying() && player_->clip() ? player_->clip()->name : "";
  }
  // One pixel is enough, as each clip is a single colour throughout.
  engine::Color Shown() const {
    auto pixel = engine::Texture2D::Create(4, 4);
    pixel->ReadPixels(*target_, engine::Rect(0, 0, 4, 4), 0, 0);
    return pixel->GetPixel(1, 1);
  }

  engine::VideoPlayer* player_ = nullptr;
  std::shared_ptr<engine::RenderTexture> target_;
};

// The first clip plays from the start; each press plays the next, and the
// third press of three clips comes back to the first.
TEST_F(VideoSwitch, EachPressPlaysTheNextClipAndTheListWrapsAround) {
  game::VideoSwitchOnTouch& videos = NewSwitch(3);
  Step();
  EXPECT_EQ(Playing(), "clip0");
  EXPECT_EQ(Shown(), engine::Color::red);
  const std::vector<std::string> order = {"clip1", "clip2", "clip0"};
  for (const std::string& expected : order) {
    // Takes the playing clip off time 0, so that a time of 0 after the press shows a fresh start.
    Step(30);
    videos.NextVideo();
    EXPECT_EQ(Playing(), expected);
    EXPECT_DOUBLE_EQ(player_->time(), 0) << "played from its start";
  }
  EXPECT_EQ(videos.currentIndex, 0);
  // No frame has run since the last press, so the picture must turn from blue to red within
  // NextVideo itself.
  EXPECT_EQ(Shown(), engine::Color::red);
}

TEST_F(VideoSwitch, WithoutClipsStartAndThePressDoNothing) {
  game::VideoSwitchOnTouch& videos = NewSwitch(0);
  Step();
  videos.NextVideo();
  EXPECT_EQ(player_->clip(), nullptr);
  EXPECT_EQ(videos.currentIndex, 0);
  EXPECT_TRUE(log_.Texts().empty());
}

struct IndexCase {
  const char* name;
  int index;          // as the scene left it
  std::string first;  // playing from the start
  std::string next;   // after one press
};

class VideoSwitchIndex : public VideoSwitch, public testing::WithParamInterface<IndexCase> {};

TEST_P(VideoSwitchIndex, TheSceneChoosesTheFirstClipAndABadIndexStartsAtTheTop) {
  const IndexCase c = GetParam();
  game::VideoSwitchOnTouch& videos = NewSwitch(3);
  videos.currentIndex = c.index;
  Step();
  EXPECT_EQ(Playing(), c.first);
  videos.NextVideo();
  EXPECT_EQ(Playing(), c.next);
}

// The 7 tells a reset from a wrap: 7 % 3 is 1 and would open with clip1, but clip0 is expected.
// The press after a bad index goes on from the corrected 0, hence clip1.
INSTANTIATE_TEST_SUITE_P(Indices, VideoSwitchIndex,
                         testing::Values(IndexCase{"Last", 2, "clip2", "clip0"},
                                         IndexCase{"BeyondTheList", 7, "clip0", "clip1"},
                                         IndexCase{"Negative", -4, "clip0", "clip1"}),
                         [](const testing::TestParamInfo<IndexCase>& info) {
                           return info.param.name;
                         });

TEST_F(VideoSwitch, WithoutAPlayerThePressDoesNothing) {
  game::VideoSwitchOnTouch& videos = NewSwitch(2);
  // Cleared before the first Step, so the start-up runs without a player too. player_ still points
  // at the component, which must not have been given a clip.
  videos.videoPlayer.Reset();
  Step();
  videos.NextVideo();
  EXPECT_EQ(player_->clip(), nullptr);
}

}  // namespace
