// Compares rendered images with the expected PNGs under tests/golden/.
// A pixel differs when any channel is off by more than `tolerance`; the match
// fails when more than `maxDifferingFraction` of the pixels differ. On a
// failure the actual image is written beside the test program
// (golden/<name>.actual.png) and its path is in the message. With
// TRAILHUNT_UPDATE_GOLDEN=1 the actual image becomes the expected one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace render_testing {

struct GoldenOptions {
  int tolerance = 2;
  double maxDifferingFraction = 0.002;
  std::filesystem::path directory;  // of the expected images; GoldenDir() when empty
};

std::filesystem::path GoldenDir();

testing::AssertionResult MatchesGolden(const std::string& name, int width, int height,
                                       std::span<const std::uint8_t> rgba,
                                       const GoldenOptions& options = {});
testing::AssertionResult MatchesGolden(const std::string& name, const engine::RenderTexture& image,
                                       const GoldenOptions& options = {});
testing::AssertionResult MatchesGolden(const std::string& name, const engine::Texture2D& image,
                                       const GoldenOptions& options = {});

}  // namespace render_testing
