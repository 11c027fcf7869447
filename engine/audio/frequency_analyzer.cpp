/*
 * Computes a magnitude spectrum scaled so that a sine reads as its own amplitude. Compute windows
 * the newest samples into a complex buffer of twice the bin count, runs Transform over it and
 * keeps the lower half. IsValidBinCount guards the entry, because Transform works only on
 * power-of-two sizes.
 */
#include "engine/audio/frequency_analyzer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace engine {

namespace {

// In-place iterative radix-2 transform; n is a power of two.
void Transform(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the input in bit-reversed order, as the in-place passes need. j counts along with i, but
  // carries from the top bit down: for n = 8, i = 1 pairs with j = 4. Testing i < j swaps each
  // pair once.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass merges neighbouring transforms of len / 2 into transforms of len, with w stepping
  // around the unit circle.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t start = 0; start < n; start += len) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        auto even = a[start + k];
        // Both inputs are copied out first, since the two writes below overwrite them.
        auto odd = a[start + k + len / 2] * w;
        a[start + k] = even + odd;
        a[start + k + len / 2] = even - odd;
        w *= step;
      }
    }
  }
}

}  // namespace

bool FrequencyAnalyzer::IsValidBinCount(int bins) {
  // A power of two shares no bits with the number below it: 64 & 63 is 0, but 96 & 95 is 64. The
  // range test comes first and rules out 0.
  return bins >= kMinBins && bins <= kMaxBins && (bins & (bins - 1)) == 0;
}

float FrequencyAnalyzer::WindowWeight(FftWindow window, int i, int n) {
  // Avoids dividing by zero below, where x runs from 0 at the first sample to 1 at the last.
  if (n <= 1) return 1.0f;
  const double x = static_cast<double>(i) / static_cast<double>(n - 1);
  const double c1 = std::cos(2.0 * std::numbers::pi * x);
  const double c2 = std::cos(4.0 * std::numbers::pi * x);
  const double c3 = std::cos(6.0 * std::numbers::pi * x);
  switch (window) {
    case FftWindow::Rectangular:
      return 1.0f;
    case FftWindow::Triangle:
      return static_cast<float>(1.0 - std::abs(2.0 * x - 1.0));
    case FftWindow::Hamming:
      return static_cast<float>(0.54 - 0.46 * c1);
    case FftWindow::Hanning:
      return static_cast<float>(0.5 - 0.5 * c1);
    case FftWindow::Blackman:
      return static_cast<float>(0.42 - 0.5 * c1 + 0.08 * c2);
    case FftWindow::BlackmanHarris:
      return static_cast<float>(0.35875 - 0.48829 * c1 + 0.14128 * c2 - 0.01168 * c3);
  }
  return 1.0f;
}

Status FrequencyAnalyzer::Compute(std::span<const float> block, std::span<float> out,
                                  FftWindow window) {
  const int bins = static_cast<int>(out.size());
  if (!IsValidBinCount(bins))
    return Error(
        ErrorKind::kInvalidArgument,
        "spectrum size " + std::to_string(bins) + " must be a power of two from 64 to 8192",
        "FrequencyAnalyzer");
  const int n = 2 * bins;
  std::vector<std::complex<double>> a(n);
  // Right-align the block: the newest samples are the ones that matter.
  const std::size_t take = std::min<std::size_t>(block.size(), n);
  const std::size_t skip = block.size() - take;
  // With n = 128, a block of 100 leaves 28 leading zeros, while a block of 200 has its oldest 72
  // samples skipped.
  const std::size_t pad = n - take;
  double weightSum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double w = WindowWeight(window, i, n);
    // Summed over padding as well, so the scale depends on the window and size, not on how much
    // input arrived.
    weightSum += w;
    if (static_cast<std::size_t>(i) >= pad) {
      const float v = block[skip + i - pad];
      a[i] = std::isfinite(v) ? v * w : 0.0;
    }
  }
  Transform(a);
  // A sine of amplitude A puts A * sum(w) / 2 into its bin.
  const double scale = weightSum > 0.0 ? 2.0 / weightSum : 0.0;
  // For real input the upper half mirrors the lower, so only the first `bins` values are written.
  for (int k = 0; k < bins; ++k) out[k] = static_cast<float>(std::abs(a[k]) * scale);
  out[0] *= 0.5f;  // DC has no mirrored half
  return Ok();
}

}  // namespace engine
