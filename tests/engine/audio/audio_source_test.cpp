/*
 * Plays generated clips through an AudioSource and moves game time on by fixed 1/60 s steps, so
 * play positions and spectra can be worked out in advance. At 44100 Hz one step is 735 frames, and
 * the expected times and sample counts follow from that. The spectrum tests read the block of
 * samples that ends at the play position, so what they see depends on how many steps came after
 * Play.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::FftWindow;
using engine::GameObject;

constexpr int kRate = 44100;

// `seconds` of a stereo clip: a sine of `left` Hz on channel 0 and `right`
// Hz on channel 1, switching to `left_after` on channel 0 halfway through.
std::shared_ptr<AudioClip> Tones(double seconds, double left, double right, double left_after) {
  // The sample data is interleaved, left then right, so it holds two floats a frame. Time runs on
  // across the halfway switch: 2 s gives 88200 frames, and channel 0 changes tone at frame 44100.
  const int frames = static_cast<int>(seconds * kRate);
  auto clip = AudioClip::Create("tones", frames, 2, kRate).value();
  std::vector<float> data(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double l = i < frames / 2 ? left : left_after;
    data[2 * i] = static_cast<float>(std::sin(2 * std::numbers::pi * l * t));
    // The right channel has half the amplitude, so the two channels differ in level as well as in
    // pitch.
    data[2 * i + 1] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * right * t));
  }
  clip->SetData(data, 0);
  return clip;
}

// Gives the index of the largest bin, and the lowest such index on a tie.
int Peak(const std::vector<float>& bins) {
  return static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

class AudioSourceTest : public testing_support::GameFixture {
 protected:
  AudioSource& MakeSource(std::shared_ptr<AudioClip> clip) {
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.clip = std::move(clip);
    return source;
  }
};

// With looping the time wraps at the clip length: 45 steps are 0.75 s, which reads 0.25 in a 0.5 s
// clip, and 61 steps read 1/60. Without it, 31 steps pass the end, so playback stops and the time
// goes back to 0. The clip ends exactly at step 30, and the table keeps one step away from that on
// either side.
TEST_F(AudioSourceTest, TimeFollowsGameTimeAndStopsAtTheEndUnlessLooping) {
  struct Case {
    bool loop;
    float time_scale;
    int frames;
    bool playing;
    float time;
  };
  // A 0.5 s clip on 1/60 s steps.
  const Case cases[] = {
      {false, 1.0f, 0, true, 0.0f},        {false, 1.0f, 15, true, 0.25f},
      {false, 1.0f, 29, true, 29.0f / 60}, {false, 1.0f, 31, false, 0.0f},
      {true, 1.0f, 45, true, 0.25f},       {true, 1.0f, 61, true, 1.0f / 60},
      {false, 0.5f, 30, true, 0.25f},      {false, 0.0f, 90, true, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", scale " << c.time_scale << ", "
                                    << c.frames << " frames");
    // The scale applies to playback too: 30 steps at 0.5 play 0.25 s, and at 0 the source stays
    // playing but does not move.
    engine::Time::SetTimeScale(c.time_scale);
    auto& source = MakeSource(AudioClip::Create("half", kRate / 2, 1, kRate).value());
    source.loop = c.loop;
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    Step(c.frames);
    EXPECT_EQ(source.isPlaying(), c.playing);
    EXPECT_NEAR(source.time(), c.time, 1e-4);
    // Destroy only marks the object, and the extra step lets it go before the next case makes its
    // own.
    engine::Destroy(source.gameObject());
    Step();
  }
}

TEST_F(AudioSourceTest, PlayRestartsAndStopDisableAndCopiesEndPlayback) {
  auto& source = MakeSource(AudioClip::Create("long", kRate * 10, 1, kRate).value());
  source.Play();
  Step(30);
  source.Play();  // from the start again
  EXPECT_EQ(source.time(), 0.0f);
  Step(6);
  EXPECT_NEAR(source.time(), 0.1f, 1e-4);
  // Six steps of 735 frames.
  EXPECT_EQ(source.timeSamples(), 4410);

  // The copy is made while the original plays: it shares the clip but not the playback state.
  auto& copy = engine::Instantiate(source.gameObject());
  EXPECT_FALSE(copy.GetComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(copy.GetComponent<AudioSource>()->clip, source.clip);

  // Deactivating the object ends playback at once, with no step in between.
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.gameObject().SetActive(true);
  source.Play();
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  // A stopped source must not move on with game time.
  Step(3);
  EXPECT_EQ(source.time(), 0.0f);

  // Without a clip there is nothing to play.
  auto& silent = MakeSource(nullptr);
  silent.Play();
  EXPECT_FALSE(silent.isPlaying());
}

TEST_F(AudioSourceTest, SpectrumOfAPlayingSinePeaksInItsBinOnEachChannel) {
  // 1024 bins over 0 to 22050 Hz: 21.5 Hz a bin.
  auto& source = MakeSource(Tones(2.0, 1000.0, 5000.0, 3000.0));
  // Starting from -1 shows that the call writes every bin, even for a source that isn't playing.
  std::vector<float> bins(1024, -1.0f);
  ASSERT_TRUE(source.GetSpectrumData(bins, 0, FftWindow::Hanning).ok());
  EXPECT_TRUE(std::all_of(bins.begin(), bins.end(), [](float v) { return v == 0.0f; }))
      << "a stopped source reads silence";

  source.Play();
  Step(30);  // 0.5 s in: the first half of the clip
  // 1024 bins need a block of 2048 samples, so 1000 Hz lies at 46.4 bins and peaks in bin 46, and
  // 5000 Hz at 232.2 peaks in bin 232.
  const double bin_width = kRate / 2048.0;
  for (FftWindow window :
       {FftWindow::Rectangular, FftWindow::Hamming, FftWindow::Hanning, FftWindow::Blackman}) {
    SCOPED_TRACE(static_cast<int>(window));
    ASSERT_TRUE(source.GetSpectrumData(bins, 0, window).ok());
    EXPECT_EQ(Peak(bins), std::lround(1000.0 / bin_width));
    // The tone falls between two bins, so its peak reads below the full amplitude of 1. With the
    // rectangular window it is about 0.71, hence the loose limit.
    EXPECT_GT(bins[Peak(bins)], 0.5f);
    ASSERT_TRUE(source.GetSpectrumData(bins, 1, window).ok());
    EXPECT_EQ(Peak(bins), std::lround(5000.0 / bin_width));
  }

  // The block follows the play position into the second half.
  Step(60);
  ASSERT_TRUE(source.GetSpectrumData(bins, 0, FftWindow::Blackman).ok());
  EXPECT_EQ(Peak(bins), std::lround(3000.0 / bin_width));

  // Right after Play the block is mostly the silence before the start.
  source.Play();
  Step(1);  // 735 frames played, of a 2048-frame block
  ASSERT_TRUE(source.GetSpectrumData(bins, 0, FftWindow::Rectangular).ok());
  EXPECT_EQ(Peak(bins), std::lround(1000.0 / bin_width));
  // The tone fills 735 of 2048 samples, so its peak drops to about 0.36 of full height. The
  // rectangular window keeps that share plain, as a tapered one would weight the newest samples
  // down.
  EXPECT_NEAR(bins[Peak(bins)], 735.0 / 2048, 0.08);
}

TEST_F(AudioSourceTest, SpectrumRefusesBadBinCountsAndChannels) {
  auto& source = MakeSource(Tones(0.5, 440.0, 880.0, 440.0));
  source.Play();
  Step();
  struct Case {
    int bins;
    int channel;
  };
  // 32 is too small, 100 is not a power of two and 16384 is too large. The last two have a good
  // size but a channel that a stereo clip doesn't have.
  for (const Case c : {Case{32, 0}, Case{100, 0}, Case{16384, 0}, Case{64, 2}, Case{64, -1}}) {
    SCOPED_TRACE(testing::Message() << c.bins << " bins, channel " << c.channel);
    std::vector<float> bins(c.bins, 7.0f);
    engine::Status read = source.GetSpectrumData(bins, c.channel, FftWindow::Hamming);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error().Kind(), "invalid-argument");
    // A refused call leaves the buffer untouched.
    EXPECT_EQ(bins[0], 7.0f);
  }
  // The largest size needs 16384 samples, far more than the 735 played so far, and is still
  // accepted.
  std::vector<float> largest(8192);
  EXPECT_TRUE(source.GetSpectrumData(largest, 1, FftWindow::Blackman).ok());
}

}  // namespace
