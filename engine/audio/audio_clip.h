// A sound as the engine holds it: PCM samples as interleaved floats in
// [-1, 1], with its channel count and sample rate. Clips are read-only once
// loaded and shared by reference. Loading a WAV file never reads past the
// bytes it was given; a malformed file is refused with an Error naming the
// file and the fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class AudioClip {
 public:
  // A silent clip of `lengthSamples` frames; "invalid-argument" when a
  // count is not positive.
  static Result<std::shared_ptr<AudioClip>> Create(std::string name, int lengthSamples,
                                                   int channels, int frequency);
  // PCM 8 (unsigned), 16, 24 and 32-bit integer or 32-bit float WAV data,
  // also in the extensible format header; "invalid-data" otherwise. `name`
  // is used in error messages.
  static Result<std::shared_ptr<AudioClip>> FromWav(std::span<const std::uint8_t> bytes,
                                                    std::string name);
  // The clip is named after the file's stem; "not-found" when the file
  // cannot be opened.
  static Result<std::shared_ptr<AudioClip>> LoadWav(const std::filesystem::path& path);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames: one sample per channel each.
  int samples() const { return static_cast<int>(data_.size()) / channels_; }
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const { return data_; }

  // Copies interleaved samples starting at frame `offsetSamples` into `out`,
  // wrapping at the clip's end like a looping source reads it. False when the
  // clip is empty or the offset is negative.
  bool GetData(std::span<float> out, int offsetSamples) const;
  // One channel's samples from frame `offsetSamples` on, wrapping: the block
  // a source's spectrum reads. False for an unknown channel or a negative offset.
  bool GetChannelData(int channel, std::span<float> out, int offsetSamples) const;
  // Writes interleaved samples from frame `offsetSamples`, wrapping; values
  // are clamped to [-1, 1].
  bool SetData(std::span<const float> in, int offsetSamples);

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> data);
  // `label` names the source in error messages: the clip name or the path.
  static Result<std::shared_ptr<AudioClip>> Decode(std::span<const std::uint8_t> bytes,
                                                   std::string name, const std::string& label);

  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> data_;
};

}  // namespace engine
