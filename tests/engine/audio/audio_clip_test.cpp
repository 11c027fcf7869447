/*
 * Builds WAV files byte by byte in memory and checks how AudioClip decodes or refuses them, then
 * covers loading from disk and the sample buffer. The Put helpers append little-endian values to a
 * byte vector, and MakeWav uses them to lay out a whole file from a WavLayout. Some tests then cut
 * or patch those bytes at fixed offsets, so a change to the chunks MakeWav writes also moves the
 * places they aim at.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

using engine::AudioClip;
using engine::Error;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, as WAV requires: Put32 of 8000, which is 0x1F40, appends 40 1F 00 00.
void Put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The tests fill this by position, as in {1, 2, 44100, 16, data}, so the member order must not
// change.
struct WavLayout {
  unsigned format = 1;
  unsigned channels = 1;
  std::uint32_t rate = 8000;
  unsigned bits = 16;
  Bytes data;
  bool extensible = false;
};

Bytes MakeWav(const WavLayout& s) {
  Bytes fmt;
  // 0xFFFE marks the extensible form, where the real sample format moves to the start of the
  // sub-format field written further down.
  Put16(fmt, s.extensible ? 0xFFFE : s.format);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  Put32(fmt, s.rate * s.channels * s.bits / 8);
  Put16(fmt, s.channels * s.bits / 8);
  Put16(fmt, s.bits);
  if (s.extensible) {
    // The size of the extension: 2 bytes of valid bits, 4 of channel mask and 16 of sub-format,
    // whose first 2 bytes hold the format and whose last 14 are filler.
    Put16(fmt, 22);
    Put16(fmt, s.bits);
    Put32(fmt, 0);
    Put16(fmt, s.format);
    for (int i = 0; i < 14; ++i) fmt.push_back(0);
  }
  Bytes out;
  PutTag(out, "RIFF");
  // A placeholder, overwritten once the total size is known.
  Put32(out, 0);
  PutTag(out, "WAVE");
  // An unknown chunk with an odd size first: readers must skip it and its pad byte.
  PutTag(out, "LIST");
  Put32(out, 3);
  out.insert(out.end(), {'a', 'b', 'c', 0});
  PutTag(out, "fmt ");
  Put32(out, static_cast<std::uint32_t>(fmt.size()));
  out.insert(out.end(), fmt.begin(), fmt.end());
  PutTag(out, "data");
  Put32(out, static_cast<std::uint32_t>(s.data.size()));
  out.insert(out.end(), s.data.begin(), s.data.end());
  // The field leaves out the 8 bytes of tag and size at the start. memcpy writes it in the
  // machine's byte order, which matches the file on a little-endian host.
  std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
  std::memcpy(&out[4], &riff, 4);
  return out;
}

Bytes FloatBytes(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    std::uint32_t bits;
    // Copies the bit pattern instead of converting the value: 0.25f becomes 0x3E800000.
    std::memcpy(&bits, &v, 4);
    Put32(b, bits);
  }
  return b;
}

struct FormatCase {
  const char* label;
  WavLayout layout;
  std::vector<float> expected;
};

TEST(AudioClipWav, DecodesEveryFormat) {
  // Integer samples are divided by half their range. 8-bit data is unsigned with 0x80 as silence,
  // so 0xFF gives (255 - 128) / 128. In 24 bits, FF FF FF is -1 and gives -1/8388608, while 00 00
  // 40 is 0x400000 and gives 0.5.
  const FormatCase cases[] = {
      {"8-bit unsigned", {1, 1, 8000, 8, {0x00, 0x80, 0xFF}}, {-1.0f, 0.0f, 127 / 128.0f}},
      {"16-bit",
       {1, 1, 8000, 16, {0x00, 0x80, 0x00, 0x00, 0xFF, 0x3F}},
       {-1.0f, 0.0f, 0x3FFF / 32768.0f}},
      {"24-bit",
       {1, 1, 8000, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x40}},
       {-1.0f, -1 / 8388608.0f, 0.5f}},
      {"32-bit int", {1, 1, 8000, 32, {0, 0, 0, 0x80, 0, 0, 0, 0xC0}}, {-1.0f, -0.5f}},
      {"32-bit float", {3, 1, 8000, 32, FloatBytes({0.25f, -0.75f})}, {0.25f, -0.75f}},
      {"stereo 16-bit", {1, 2, 44100, 16, {0x00, 0x40, 0x00, 0xC0}}, {0.5f, -0.5f}},
      {"extensible float", {3, 2, 48000, 32, FloatBytes({0.5f, 1.0f}), true}, {0.5f, 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto read = AudioClip::FromWav(MakeWav(c.layout), "tone");
    ASSERT_TRUE(read.ok()) << read.error().FullText();
    auto clip = *read;
    EXPECT_EQ(clip->channels(), static_cast<int>(c.layout.channels));
    EXPECT_EQ(clip->frequency(), static_cast<int>(c.layout.rate));
    // samples() counts frames, not single values: two stereo values make one sample, while data()
    // still holds both.
    EXPECT_EQ(clip->samples(), static_cast<int>(c.expected.size() / c.layout.channels));
    ASSERT_EQ(clip->data().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_FLOAT_EQ(clip->data()[i], c.expected[i]) << "sample " << i;
  }
}

TEST(AudioClipWav, LengthIsFramesOverRate) {
  WavLayout s{1, 2, 4000, 16, Bytes(4000, 0)};  // 1000 frames of 4 bytes
  auto read = AudioClip::FromWav(MakeWav(s), "half");
  ASSERT_TRUE(read.ok());
  auto clip = *read;
  EXPECT_EQ(clip->samples(), 1000);
  // 1000 frames at 4000 a second last 0.25 seconds; counting both channels would give 0.5.
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);
}

struct BadCase {
  const char* label;
  Bytes bytes;
  const char* mentions;
};

TEST(AudioClipWav, RefusesMalformedFilesNamingTheFault) {
  // 60 bytes in all: the RIFF header takes 0 to 11, the LIST chunk 12 to 23, the fmt chunk 24 to
  // 47 and the data chunk 48 to 59. The cuts below are chosen from these offsets.
  Bytes good = MakeWav({1, 1, 8000, 16, {1, 0, 2, 0}});
  Bytes dataTooLong = good;
  // The file ends with the 4-byte data size and 4 bytes of samples, so the low byte of the size is
  // 8 from the end.
  dataTooLong[dataTooLong.size() - 8] = 0xFF;  // data size low byte: 255 bytes claimed, 4 present
  Bytes zeroChannels = MakeWav({1, 0, 8000, 16, {}});
  Bytes halfFrame = MakeWav({1, 2, 8000, 16, {1, 0, 2, 0, 3, 0}});
  // Drops the data chunk whole, 8 bytes of header and 4 of samples. The RIFF size is then
  // corrected, so the missing chunk is the only fault.
  Bytes noData = Bytes(good.begin(), good.end() - 12);
  std::uint32_t riff = static_cast<std::uint32_t>(noData.size() - 8);
  std::memcpy(&noData[4], &riff, 4);

  // A cut at 16 leaves half of the LIST header, and a cut at 40 leaves 8 of the 16 fmt bytes. "fmt
  // chunk" has two spaces because the four-character tag itself ends in one.
  const BadCase cases[] = {
      {"empty", {}, "too short"},
      {"truncated header", Bytes(good.begin(), good.begin() + 10), "too short"},
      {"not riff", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF WAVE"},
      {"cut in a chunk header", Bytes(good.begin(), good.begin() + 16), "truncated chunk header"},
      {"cut in the fmt chunk", Bytes(good.begin(), good.begin() + 40), "fmt  chunk claims"},
      {"data larger than the file", dataTooLong, "data chunk claims 255 bytes but only 4 remain"},
      {"zero channels", zeroChannels, "zero channels"},
      {"12-bit", MakeWav({1, 1, 8000, 12, {0, 0}}), "12-bit integer"},
      {"64-bit float", MakeWav({3, 1, 8000, 64, Bytes(8, 0)}), "64-bit float"},
      {"a-law", MakeWav({6, 1, 8000, 8, {0}}), "unsupported sample format 6"},
      {"zero rate", MakeWav({1, 1, 0, 16, {0, 0}}), "sample rate is zero"},
      {"half a frame", halfFrame, "not a whole number of 4-byte frames"},
      {"no data chunk", noData, "no data chunk"},
      {"empty data", MakeWav({1, 1, 8000, 16, {}}), "data chunk is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto read = AudioClip::FromWav(c.bytes, "bad.wav");
    EXPECT_FALSE(read.ok());
    const Error& error = read.error();
    EXPECT_EQ(error.Kind(), "invalid-data");
    EXPECT_NE(error.Message().find("bad.wav: "), std::string::npos) << error.Message();
    EXPECT_NE(error.Message().find(c.mentions), std::string::npos) << error.Message();
  }
}

TEST(AudioClipWav, EveryTruncationIsRefusedOrReadWithinTheBytes) {
  // Five frames of 6 bytes, in the extensible form so that the longer fmt chunk is cut at each
  // position too.
  const Bytes whole = MakeWav({1, 2, 8000, 24, Bytes(6 * 5, 0x11), true});
  // Some cuts fall exactly between frames, such as 6 bytes short. Those can be noticed only by
  // comparing the claimed sizes with the bytes present.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    // A copy of exactly n bytes, so reading past it is caught by the sanitizer.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    auto clip = AudioClip::FromWav(cut, "cut.wav");
    EXPECT_FALSE(clip.ok()) << "a cut file must not pass for a whole one";
    EXPECT_EQ(clip.error().Kind(), "invalid-data");
  }
  EXPECT_TRUE(AudioClip::FromWav(whole, "whole.wav").ok());
}

TEST(AudioClipWav, LoadsFromAFileAndNamesThePathOnFailure) {
  testing_support::TempDir dir;
  auto path = dir.path() / "chime.wav";
  Bytes bytes = MakeWav({1, 1, 8000, 16, {0, 0x40}});
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // LoadWav opens the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  auto clip = AudioClip::LoadWav(path);
  ASSERT_TRUE(clip.ok());
  EXPECT_EQ((*clip)->name(), "chime");

  std::ofstream(path, std::ios::binary | std::ios::trunc).write("RIFF", 4);
  auto cut = AudioClip::LoadWav(path);
  EXPECT_FALSE(cut.ok());
  // Errors from LoadWav begin with the full path, although a loaded clip is named by the file name
  // without its extension.
  EXPECT_EQ(cut.Message(), path.string() + ": too short for a RIFF header");

  auto missing = AudioClip::LoadWav(dir.path() / "missing.wav");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().Kind(), "not-found");
  EXPECT_NE(missing.Message().find("missing.wav"), std::string::npos);
}

TEST(AudioClip, GetAndSetDataWrapAtTheEnd) {
  auto created = AudioClip::Create("buffer", 3, 2, 100);
  ASSERT_TRUE(created.ok());
  auto clip = *created;
  // Samples are limited to 1, so all three stereo frames now hold (1, 1).
  EXPECT_TRUE(clip->SetData(std::vector<float>{1, 2, 3, 4, 5, 6}, 0));  // clamped to 1
  // The offset counts frames. Frame 2 takes (0.5, -0.5), then writing wraps and frame 0 takes
  // (0.25, -0.25), leaving frame 1 at (1, 1).
  EXPECT_TRUE(clip->SetData(std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f}, 2));
  std::vector<float> out(6);
  EXPECT_TRUE(clip->GetData(out, 1));
  EXPECT_EQ(out, (std::vector<float>{1, 1, 0.5f, -0.5f, 0.25f, -0.25f}));
  EXPECT_FALSE(clip->GetData(out, -1));
  std::vector<float> right(4);
  // Reads the right channel from frame 2 on: frames 2, 0, 1 and then 2 again, since four values
  // are asked of a clip with three frames.
  EXPECT_TRUE(clip->GetChannelData(1, right, 2));
  EXPECT_EQ(right, (std::vector<float>{-0.5f, -0.25f, 1, -0.5f}));
  // Channels count from 0, so 2 is past the end of a stereo clip.
  EXPECT_FALSE(clip->GetChannelData(2, right, 0));
  auto none = AudioClip::Create("none", 0, 1, 100);
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.error().Kind(), "invalid-argument");
}

}  // namespace
