// A TrueType font (through stb_truetype), shared by the texts that use it.
// Sizes are in pixels per em. Glyph bitmaps are rendered once per size and
// code point, then kept, so redrawing a label costs no rasterising. Code
// points the font lacks draw as its missing-glyph box. Main thread only.
// The default font's path is a setting; a missing file is a clear Error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class Font {
 public:
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 512;

  struct Glyph {
    int index = 0;         // glyph index in the font, for kerning
    float advance = 0.0f;  // pen advance in pixels
    int left = 0;          // bitmap offset from the pen, pixels right
    int top = 0;           // bitmap top above the baseline, pixels up
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // rows top-down, width * height
  };

  struct Metrics {
    float ascent;   // above the baseline, positive
    float descent;  // below the baseline, positive
    float lineGap;
  };

  // "not-found" for a missing file, "invalid-data" for bytes that are no
  // TrueType font.
  static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& path);
  static Result<std::shared_ptr<Font>> FromBytes(std::vector<std::uint8_t> bytes, std::string name);

  // The setting: DejaVu Sans where the system installs it unless configured.
  static const std::filesystem::path& DefaultPath();
  static void SetDefaultPath(std::filesystem::path path);
  // Loaded once per path and shared; fails as Load does.
  static Result<std::shared_ptr<Font>> Default();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  Metrics GetMetrics(int size) const;
  // The cached glyph for a code point at a size (clamped to the size range).
  const Glyph& GetGlyph(char32_t codepoint, int size);
  float Kerning(int leftIndex, int rightIndex, int size) const;
  bool HasGlyph(char32_t codepoint) const;
  std::size_t CachedGlyphCount() const { return glyphs_.size(); }

  static int ClampSize(int size);

 private:
  Font() = default;
  float Scale(int size) const;

  struct Info;
  std::string name_;
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<Info> info_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace engine
