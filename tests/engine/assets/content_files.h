// Writes content folders for tests: text files, PNG pictures of one colour
// and 16-bit WAV clips.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"

namespace assets_test {

// Makes missing parent folders and replaces an existing file. The stream is a temporary that
// closes at the end of its statement, so the file is complete on return.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline void WritePng(const std::filesystem::path& path, int width, int height, std::uint8_t red) {
  // Four bytes a pixel, all 255, so pixels start opaque white; the loop then changes only every
  // fourth byte, the red one.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
  const auto png = engine::ImageCodec::EncodePng(width, height, rgba);
  WriteFile(path, std::string(png.begin(), png.end()));
}

inline void WriteWav(const std::filesystem::path& path, int frames, int rate) {
  std::string b = "RIFF";
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  // Counts all bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header and
  // 2 per frame. 800 frames give 1636.
  u32(36 + 2 * frames);
  b += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(2 * frames);
  for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(i * 100));
  WriteFile(path, b);
}

}  // namespace assets_test
