/*
 * Loads a font's bytes, checks them, and answers metric, kerning and glyph queries in pixels. Load
 * reads a file and hands it to FromBytes, which builds the object; Default adds a process-wide
 * cache keyed by path. GetGlyph rasterises on the first request for a code point and size, then
 * serves the font's own map. Scale clamps the size and turns font units into pixels, so metrics,
 * advances and kerning agree.
 */
#include "engine/render/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/core/process_state.h"

namespace engine {

// Defined here to keep stb_truetype out of the header. The destructor is defaulted in this source
// too, because unique_ptr needs the complete type to delete it.
struct Font::Info {
  stbtt_fontinfo font;
  float unitsPerEmScale = 0.0f;  // scale for a 1-pixel em
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

const std::filesystem::path kSystemDefault = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct DefaultState {
  std::filesystem::path path = kSystemDefault;
  std::map<std::filesystem::path, std::shared_ptr<Font>> loaded;
};

DefaultState& State() {
  static DefaultState state;
  // The static makes registration happen once, on the first call. The callback restores the
  // default path and empties the cache; fonts still held elsewhere live on through their shared
  // pointers.
  static const bool registered = [] {
    ProcessState::Register("engine::Font", [] { State() = DefaultState{}; });
    return true;
  }();
  (void)registered;
  return state;
}

}  // namespace

Font::~Font() = default;

int Font::ClampSize(int size) {
  return std::clamp(size, kMinSize, kMaxSize);
}

Result<std::shared_ptr<Font>> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
  std::shared_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  // stbtt_fontinfo keeps a pointer into these bytes, not a copy, so they move into the font before
  // stbtt_InitFont runs and must stay unchanged for the font's lifetime.
  font->bytes_ = std::move(bytes);
  font->info_ = std::make_unique<Info>();
  const unsigned char* data = font->bytes_.data();
  // stb_truetype trusts table offsets, so check the container before it reads.
  bool looksLikeFont =
      font->bytes_.size() >= 12 &&
      (std::equal(data, data + 4, "\0\1\0\0") || std::equal(data, data + 4, "true") ||
       std::equal(data, data + 4, "OTTO") || std::equal(data, data + 4, "ttcf"));
  int offset = looksLikeFont ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  // A negative offset covers both a failed signature check and stb finding no font at index 0.
  if (offset < 0 || !stbtt_InitFont(&font->info_->font, data, offset))
    return Error(ErrorKind::kInvalidData, font->name_ + ": not a TrueType font", "Font");
  Info& info = *font->info_;
  info.unitsPerEmScale = stbtt_ScaleForMappingEmToPixels(&info.font, 1.0f);
  stbtt_GetFontVMetrics(&info.font, &info.ascent, &info.descent, &info.lineGap);
  return font;
}

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error(ErrorKind::kNotFound, "font file not found: " + path.string(), "Font");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes), path.string());
}

const std::filesystem::path& Font::DefaultPath() {
  return State().path;
}

void Font::SetDefaultPath(std::filesystem::path path) {
  State().path = std::move(path);
}

Result<std::shared_ptr<Font>> Font::Default() {
  auto& state = State();
  auto it = state.loaded.find(state.path);
  if (it != state.loaded.end()) return it->second;
  auto font = Load(state.path);
  // Only a successful load is stored, so after a failure the next call tries the file again.
  if (font.ok()) state.loaded[state.path] = *font;
  return font;
}

float Font::Scale(int size) const {
  return info_->unitsPerEmScale * ClampSize(size);
}

Font::Metrics Font::GetMetrics(int size) const {
  const float s = Scale(size);
  // Fonts normally store descent as a negative number; the negation makes it a positive distance.
  return Metrics{info_->ascent * s, -info_->descent * s, info_->lineGap * s};
}

bool Font::HasGlyph(char32_t codepoint) const {
  // Index 0 is the missing-glyph box, so it counts as absent.
  return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int size) {
  // Clamping before the key is built lets sizes 512 and 600 share one entry.
  size = ClampSize(size);
  // Size in the high 32 bits and code point in the low 32, so no two pairs collide.
  const std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  Glyph glyph;
  const float s = Scale(size);
  glyph.index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, glyph.index, &advance, &bearing);
  glyph.advance = advance * s;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, glyph.index, s, s, &x0, &y0, &x1, &y1);
  glyph.left = x0;
  // stb's box has y pointing down: y0 of -12 means the top is 12 pixels above the baseline.
  glyph.top = -y0;
  glyph.width = std::max(0, x1 - x0);
  glyph.height = std::max(0, y1 - y0);
  // A blank glyph such as a space has an empty box; it keeps its advance and gets no bitmap.
  if (glyph.width > 0 && glyph.height > 0) {
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    stbtt_MakeGlyphBitmap(&info_->font, glyph.coverage.data(), glyph.width, glyph.height,
                          glyph.width, s, s, glyph.index);
  }
  // References to unordered_map elements survive rehashing, so glyphs returned earlier stay valid
  // as the cache grows.
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

float Font::Kerning(int leftIndex, int rightIndex, int size) const {
  return stbtt_GetGlyphKernAdvance(&info_->font, leftIndex, rightIndex) * Scale(size);
}

}  // namespace engine
