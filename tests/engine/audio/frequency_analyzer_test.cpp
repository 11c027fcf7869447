/*
 * Feeds computed signals straight to FrequencyAnalyzer::Compute, with no audio source involved,
 * and checks where the peak lies and how high it is. For N bins the analyzer uses 2N samples, so a
 * bin is rate / 2N wide and the expected index is the frequency divided by that. Bad sizes come
 * back as an error status with the output left alone.
 */
#include "engine/audio/frequency_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::Error;
using engine::FftWindow;
using engine::FrequencyAnalyzer;

// The sine starts at phase 0, and its amplitude is what a bin-centred tone should read in the
// spectrum.
std::vector<float> Sine(double frequency, double rate, int count, double amplitude = 1.0) {
  std::vector<float> s(count);
  for (int i = 0; i < count; ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
  return s;
}

int Peak(const std::vector<float>& bins) {
  return static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

const FftWindow kWindows[] = {FftWindow::Rectangular, FftWindow::Triangle,
                              FftWindow::Hamming,     FftWindow::Hanning,
                              FftWindow::Blackman,    FftWindow::BlackmanHarris};

TEST(FrequencyAnalyzer, SinePeaksInItsBinForEveryWindow) {
  const double rate = 44100.0;
  struct Case {
    int bins;
    double frequency;
  };
  // 1000 Hz with 64 bins lies between bins (bin width 344.5 Hz): nearest is 3.
  const Case cases[] = {{64, 1000.0}, {1024, 440.0}, {1024, 5000.0}, {8192, 12000.0}};
  for (FftWindow window : kWindows) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "window " << static_cast<int>(window) << ", " << c.bins
                                      << " bins, " << c.frequency << " Hz");
      std::vector<float> bins(c.bins);
      ASSERT_TRUE(
          FrequencyAnalyzer::Compute(Sine(c.frequency, rate, 2 * c.bins), bins, window).ok());
      const double binWidth = rate / (2.0 * c.bins);
      EXPECT_EQ(Peak(bins), static_cast<int>(std::lround(c.frequency / binWidth)));
    }
  }
}

// 500 Hz at 8 kHz repeats every 16 samples, so 512 samples hold exactly 32 periods and the tone
// sits on the centre of bin 32. Reading 0.5 with each window means the result is corrected for the
// level the window takes away.
TEST(FrequencyAnalyzer, BinCentredSineReadsItsAmplitude) {
  // Bin 32 of 256 at 8 kHz: 32 * 8000 / 512 = 500 Hz.
  for (FftWindow window : kWindows) {
    SCOPED_TRACE(static_cast<int>(window));
    std::vector<float> bins(256);
    ASSERT_TRUE(FrequencyAnalyzer::Compute(Sine(500.0, 8000.0, 512, 0.5), bins, window).ok());
    EXPECT_NEAR(bins[32], 0.5f, 0.03f);
    // Far from the tone, tapered windows leak far less than the flat one.
    if (window != FftWindow::Rectangular) {
      // Bin 128 is 96 bins away from the tone.
      EXPECT_LT(bins[128], 0.002f);
    }
  }
  std::vector<float> bins(64);
  // A constant signal belongs in bin 0 and must read its own level. A sine shares its energy
  // between a positive and a negative frequency, while a constant has no such twin, so doubling
  // bin 0 like the others would give 0.5.
  ASSERT_TRUE(
      FrequencyAnalyzer::Compute(std::vector<float>(128, 0.25f), bins, FftWindow::Rectangular)
          .ok());
  EXPECT_NEAR(bins[0], 0.25f, 1e-5f);
  EXPECT_NEAR(bins[1], 0.0f, 1e-5f);
}

TEST(FrequencyAnalyzer, UsesTheNewestSamplesAndZeroFillsAShortBlock) {
  const double rate = 8000.0;
  // Silence followed by a tone: only the last 128 samples count.
  std::vector<float> block(1000, 0.0f);
  auto tone = Sine(1000.0, rate, 128);
  // The block now has 1128 samples, of which 64 bins use the last 128. Reading from the front
  // instead would find only silence.
  block.insert(block.end(), tone.begin(), tone.end());
  std::vector<float> bins(64);
  ASSERT_TRUE(FrequencyAnalyzer::Compute(block, bins, FftWindow::Hanning).ok());
  // Bins are 8000 / 128 = 62.5 Hz wide, and 1000 / 62.5 = 16.
  EXPECT_EQ(Peak(bins), 16);
  EXPECT_NEAR(bins[16], 1.0f, 0.05f);

  // An empty block counts as silence, not as an error. The ones make sure that the zeros were
  // written.
  std::vector<float> silent(64, 1.0f);
  ASSERT_TRUE(FrequencyAnalyzer::Compute({}, silent, FftWindow::Blackman).ok());
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0.0f; }));
}

TEST(FrequencyAnalyzer, RefusesBinCountsThatAreNotPowersOfTwoInRange) {
  // 1 and 32 are powers of two but below the minimum, 16384 is above the maximum, and the others
  // fail as powers of two. 63 and 65 lie right beside the smallest valid size.
  for (int bins : {0, 1, 32, 63, 65, 100, 1000, 16384}) {
    SCOPED_TRACE(bins);
    std::vector<float> out(bins, 7.0f);
    engine::Status computed =
        FrequencyAnalyzer::Compute(Sine(100, 8000, 256), out, FftWindow::Rectangular);
    EXPECT_FALSE(computed.ok());
    const Error& error = computed.error();
    EXPECT_EQ(error.Kind(), "invalid-argument");
    EXPECT_EQ(error.Message(),
              "spectrum size " + std::to_string(bins) + " must be a power of two from 64 to 8192");
    // For size 0 this holds trivially, as there is nothing to overwrite.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 7.0f; }));
  }
}

}  // namespace
