// The frequency spectrum of a block of mono samples, as an audio source's
// spectrum read gives it: `bins` magnitudes (a power of two, 64 to 8192)
// covering 0 Hz up to half the sample rate, bin k centred on
// k * rate / (2 * bins). The block is the last 2 * bins samples (zero-filled
// in front when shorter), shaped by a window. Magnitudes are amplitudes: a
// full-scale sine centred on a bin reads about 1 there, whatever the window.
#pragma once

#include <span>

#include "engine/core/result.h"

namespace engine {

enum class FftWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

class FrequencyAnalyzer {
 public:
  static constexpr int kMinBins = 64;
  static constexpr int kMaxBins = 8192;

  static bool IsValidBinCount(int bins);
  // Fills every entry of `out` (its size is the bin count). A refused bin
  // count leaves `out` untouched and fails with "invalid-argument".
  static Status Compute(std::span<const float> block, std::span<float> out, FftWindow window);
  // The window's weight for point i of n (symmetric, peak 1 in the middle).
  static float WindowWeight(FftWindow window, int i, int n);
};

}  // namespace engine
