// A mixer asset: a tree of named groups under "Master" that sources route
// their output to, and named exposed parameters in decibels that scripts set
// at run time. Levels are limited to the mixer's range, -80 dB (silence) to
// +20 dB. A group whose volume is bound to a parameter follows it; a group's
// output gain is the product of its own and its ancestors' gains.
// Created shared (Create), so groups can name their mixer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

// One output group of a mixer. Owned by its mixer; a source holds it shared.
class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  // "Master/Music/Ambience": the names from the root down.
  std::string path() const;
  std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
  std::shared_ptr<AudioMixerGroup> parent() const { return parent_.lock(); }
  // The exposed parameter this group's volume follows; empty when fixed at 0 dB.
  const std::string& volumeParameter() const { return volumeParameter_; }

 private:
  friend class AudioMixer;
  std::string name_;
  std::weak_ptr<AudioMixer> mixer_;
  std::weak_ptr<AudioMixerGroup> parent_;
  std::string volumeParameter_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr float kMinDecibels = -80.0f;
  static constexpr float kMaxDecibels = 20.0f;

  static std::shared_ptr<AudioMixer> Create(std::string name);

  const std::string& name() const { return name_; }

  // Asset set-up. Exposing a name again resets its default and value.
  void ExposeParameter(const std::string& name, float defaultDecibels = 0.0f);
  // Adds a group under `parent` (a group name; "Master" when empty). Returns
  // nullptr when the parent is unknown or the name is taken.
  std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name,
                                            const std::string& parent = "Master");
  // Binds a group's volume to an exposed parameter; false when either is unknown.
  bool BindGroupVolume(const std::string& group, const std::string& parameter);

  // False (and nothing changes) for a name that is not exposed. Values are
  // clamped to the mixer's range; a non-finite value is refused.
  bool SetFloat(const std::string& name, float decibels);
  bool GetFloat(const std::string& name, float* decibels) const;
  // Back to the parameter's default.
  bool ClearFloat(const std::string& name);
  std::vector<std::string> ExposedParameters() const;

  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;
  // Groups whose path contains `subPath` ("Music" finds "Master/Music" and
  // "Master/Music/Ambience"), in the order they were added.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(
      const std::string& subPath) const;
  // The linear gain a group applies to what it receives, its ancestors included.
  float OutputGain(const AudioMixerGroup& group) const;

  static float DecibelsToLinear(float decibels);

 private:
  explicit AudioMixer(std::string name);

  struct Parameter {
    float defaultValue;
    float value;
  };

  std::string name_;
  std::map<std::string, Parameter> parameters_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

}  // namespace engine
