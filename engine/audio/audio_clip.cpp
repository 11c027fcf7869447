/*
 * Turns WAV bytes into clips of interleaved floats and copies blocks of samples in and out of
 * them. LoadWav and FromWav both end in Decode, which walks the RIFF chunks, has ParseFormat vet
 * the layout and converts the data chunk sample by sample with DecodeSample. The checks made
 * before the conversion are what let the sample loop index without bounds tests. Clips built here
 * hold a whole number of frames, and the accessors rely on that when they wrap at the end.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

namespace engine {

namespace {

constexpr std::string_view kBadWav = ErrorKind::kInvalidData;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Create and ParseFormat share this limit, and Create's error message spells the number out, so
// the two change together.
constexpr int kMaxChannels = 8;

Error Fail(std::string_view kind, const std::string& message) {
  return Error(kind, message, "AudioClip");
}

// Shifting the bytes together reads little-endian data correctly on any host and at unaligned
// addresses.
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Needs four readable bytes at p. Tags in the file have no terminating null, hence the
// fixed-length compare.
bool Tag(const std::uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

// Once ParseFormat has returned one, code is PCM or float, no longer extensible, and blockAlign
// equals channels * bits / 8.
struct Format {
  std::uint16_t code = 0;
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Reads the fmt chunk body: the layout, when we can decode it, else what is
// wrong with it.
Result<Format> ParseFormat(std::span<const std::uint8_t> body) {
  // These messages name no source, because Decode puts its label in front of them.
  auto bad = [](std::string what) { return Error(kBadWav, std::move(what)); };
  if (body.size() < 16)
    return bad("fmt chunk is " + std::to_string(body.size()) + " bytes, needs 16");
  Format f;
  f.code = ReadU16(&body[0]);
  f.channels = ReadU16(&body[2]);
  // Capped so that a stored rate above the int maximum does not turn negative in the cast.
  f.rate = static_cast<int>(std::min<std::uint32_t>(ReadU32(&body[4]), 0x7FFFFFFF));
  f.blockAlign = ReadU16(&body[12]);
  f.bits = ReadU16(&body[14]);
  // The extensible header keeps the real format code in the first two bytes of its sub-format, at
  // offset 24, so 26 bytes must be present. The checks below then apply to that code.
  if (f.code == kFormatExtensible) {
    if (body.size() < 26) return bad("extensible fmt chunk is too short for its sub-format");
    f.code = ReadU16(&body[24]);
  }
  if (f.code != kFormatPcm && f.code != kFormatFloat)
    return bad("unsupported sample format " + std::to_string(f.code));
  if (f.channels == 0) return bad("zero channels");
  if (f.channels > kMaxChannels) return bad(std::to_string(f.channels) + " channels is too many");
  if (f.rate == 0) return bad("sample rate is zero");
  if (f.code == kFormatPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
    return bad(std::to_string(f.bits) + "-bit integer samples are not supported");
  if (f.code == kFormatFloat && f.bits != 32)
    return bad(std::to_string(f.bits) + "-bit float samples are not supported");
  // Samples must be packed without gaps: 2 channels of 16 bits need a block align of 4. Decode
  // steps through the data by bits / 8 and takes a remainder by blockAlign, which this test also
  // keeps above zero.
  if (f.blockAlign != f.channels * f.bits / 8)
    return bad("block align " + std::to_string(f.blockAlign) + " does not match " +
               std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
  return f;
}

float DecodeSample(const std::uint8_t* p, const Format& f) {
  if (f.code == kFormatFloat) {
    float v;
    std::uint32_t bits = ReadU32(p);
    std::memcpy(&v, &bits, sizeof v);
    // Float data may hold anything, so NaN and infinities become silence and the rest is limited
    // to the clip's range.
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
  switch (f.bits) {
    case 8:
      // Unsigned bytes are centred on 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
    case 24: {
      // The three bytes fill the top of the word so that shifting back by 8 copies the sign bit
      // down: FF FF FF is first -256, then -1.
      std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                 static_cast<std::uint32_t>(p[1]) << 16 |
                                                 static_cast<std::uint32_t>(p[2]) << 24) >>
                       8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      // Divided as a double because a float cannot hold every 32-bit integer, so rounding happens
      // once, in the final cast.
      return static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0);
  }
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(data)) {}

Result<std::shared_ptr<AudioClip>> AudioClip::Create(std::string name, int lengthSamples,
                                                     int channels, int frequency) {
  if (lengthSamples <= 0 || channels <= 0 || channels > kMaxChannels || frequency <= 0)
    return Fail(
        ErrorKind::kInvalidArgument,
        name + ": a clip needs a positive length, 1 to 8 channels and a positive frequency");
  std::vector<float> data(static_cast<std::size_t>(lengthSamples) * channels, 0.0f);
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), channels, frequency, std::move(data)));
}

Result<std::shared_ptr<AudioClip>> AudioClip::FromWav(std::span<const std::uint8_t> bytes,
                                                      std::string name) {
  // Copied first, since name is moved from in the same call that passes the label.
  std::string label = name;
  return Decode(bytes, std::move(name), label);
}

Result<std::shared_ptr<AudioClip>> AudioClip::Decode(std::span<const std::uint8_t> bytes,
                                                     std::string name, const std::string& label) {
  auto fail = [&](const std::string& what) { return Fail(kBadWav, label + ": " + what); };
  if (bytes.size() < 12) return fail("too short for a RIFF header");
  if (!Tag(&bytes[0], "RIFF") || !Tag(&bytes[8], "WAVE")) return fail("not a RIFF WAVE file");

  // Both are collected during the walk and used after it, so fmt and data may come in either order
  // and unknown chunks are stepped over.
  std::optional<Format> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t at = 12;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) return fail("truncated chunk header at byte " + std::to_string(at));
    const std::uint8_t* header = &bytes[at];
    std::size_t size = ReadU32(header + 4);
    std::size_t left = bytes.size() - at - 8;
    // Comparing with the bytes left after the header keeps the subspan below inside the buffer.
    if (size > left)
      return fail(std::string(reinterpret_cast<const char*>(header), 4) + " chunk claims " +
                  std::to_string(size) + " bytes but only " + std::to_string(left) + " remain");
    auto body = bytes.subspan(at + 8, size);
    if (Tag(header, "fmt ")) {
      auto read = ParseFormat(body);
      if (!read.ok()) return fail(read.Message());
      format = *read;
    } else if (Tag(header, "data") && !data) {
      // The first data chunk wins, whereas a later fmt chunk replaces an earlier one.
      data = body;
    }
    // Chunks are padded to an even size; a missing final pad byte is tolerated.
    at += 8 + size + (size & 1);
  }
  if (!format) return fail("no fmt chunk");
  if (!data) return fail("no data chunk");
  if (data->empty()) return fail("data chunk is empty");
  // A partial frame is refused, for example 10 bytes of 4-byte frames, so the sample count is a
  // multiple of the channel count.
  if (data->size() % format->blockAlign != 0)
    return fail("data chunk of " + std::to_string(data->size()) +
                " bytes is not a whole number of " + std::to_string(format->blockAlign) +
                "-byte frames");

  int bytesPerSample = format->bits / 8;
  std::size_t count = data->size() / bytesPerSample;
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = DecodeSample(data->data() + i * bytesPerSample, *format);
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), format->channels, format->rate, std::move(samples)));
}

Result<std::shared_ptr<AudioClip>> AudioClip::LoadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(ErrorKind::kNotFound, path.string() + ": cannot open the file");
  // The extra parentheses keep this line from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(ErrorKind::kUnavailable, path.string() + ": read failed");
  // The clip takes the short stem as its name, while errors show the full path.
  return Decode(bytes, path.stem().string(), path.string());
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  if (data_.empty() || offsetSamples < 0) return false;
  // The offset is in frames but the index is in floats. In a stereo clip of 3 frames (6 floats),
  // offset 4 gives 8 % 6 = 2, the start of frame 1.
  std::size_t at = (static_cast<std::size_t>(offsetSamples) * channels_) % data_.size();
  for (float& v : out) {
    v = data_[at];
    // Wrapping inside the loop lets `out` be longer than the clip, which then repeats.
    if (++at == data_.size()) at = 0;
  }
  return true;
}

bool AudioClip::GetChannelData(int channel, std::span<float> out, int offsetSamples) const {
  if (data_.empty() || offsetSamples < 0 || channel < 0 || channel >= channels_) return false;
  // Counts in frames and adds the channel on reading, so the wrap cannot drift into another
  // channel.
  const std::size_t frames = data_.size() / channels_;
  std::size_t frame = static_cast<std::size_t>(offsetSamples) % frames;
  for (float& v : out) {
    v = data_[frame * channels_ + channel];
    if (++frame == frames) frame = 0;
  }
  return true;
}

bool AudioClip::SetData(std::span<const float> in, int offsetSamples) {
  if (data_.empty() || offsetSamples < 0) return false;
  std::size_t at = (static_cast<std::size_t>(offsetSamples) * channels_) % data_.size();
  for (float v : in) {
    // NaN would pass through clamp unchanged, so non-finite input is stored as 0.
    data_[at] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    if (++at == data_.size()) at = 0;
  }
  return true;
}

}  // namespace engine
