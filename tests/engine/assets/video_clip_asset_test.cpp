/*
 * Writes a small content folder, loads it through an AssetDatabase on which the fixture has
 * registered the video clip type, and checks the clips and faults that result. Registration has to
 * come before Load, because the JSON selects its factory by type name.
 */
#include "engine/assets/video_clip_asset.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/assets/content_files.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AssetDatabase;
using engine::VideoClipAsset;

class VideoClipAssetTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    VideoClipAsset::Register(db_);
  }
  AssetDatabase db_;
  testing_support::TempDir content_{"trailhunt-content"};
};

// A clip is its length and its picture; a length that is not above 0 is a
// fault that leaves the clip out, a missing picture only leaves it blank.
TEST_F(VideoClipAssetTest, ClipsLoadWithTheirLengthAndPictureAndBadLengthsAreLeftOut) {
  assets_test::WritePng(content_.path() / "clips/video/souk.png", 8, 4, 200);
  // The last two entries have a readable frame, so the length, zero in one and absent in the
  // other, is their only fault.
  assets_test::WriteFile(content_.path() / "videos/clips.json",
                         R"({"type": "VideoClip", "entries": [
    {"id": "clip-souk", "name": "The souk", "length": 4.5, "frame": "clips/video/souk.png"},
    {"id": "clip-blank", "length": 2},
    {"id": "clip-zero", "length": 0, "frame": "clips/video/souk.png"},
    {"id": "clip-none", "frame": "clips/video/souk.png"}]})");
  const auto& errors = db_.Load(content_.path());

  auto souk = db_.Get<VideoClipAsset>("clip-souk");
  ASSERT_NE(souk, nullptr);
  EXPECT_EQ(souk->clip->name, "The souk");
  EXPECT_DOUBLE_EQ(souk->clip->length, 4.5);
  ASSERT_NE(souk->clip->frame, nullptr);
  EXPECT_EQ(souk->clip->frame->width(), 8);
  auto blank = db_.Get<VideoClipAsset>("clip-blank");
  ASSERT_NE(blank, nullptr);
  // Without a name in the JSON, the clip takes the entry's id as its name.
  EXPECT_EQ(blank->clip->name, "clip-blank");
  EXPECT_EQ(blank->clip->frame, nullptr);
  EXPECT_EQ(db_.Get<VideoClipAsset>("clip-zero"), nullptr);
  EXPECT_EQ(db_.Get<VideoClipAsset>("clip-none"), nullptr);

  // Exactly two: the absent frame of clip-blank is not reported as a fault.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].entry, "clip-zero");
  EXPECT_EQ(errors[0].field, "length");
  EXPECT_EQ(errors[1].entry, "clip-none");
  EXPECT_EQ(errors[1].field, "length");
  EXPECT_EQ(errors[1].message, "missing field");
}

}  // namespace
