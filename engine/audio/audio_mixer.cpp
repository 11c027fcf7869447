/*
 * Builds a tree of mixer groups and works out their gain from named decibel parameters. Groups
 * store the name of a parameter, not its level, so a SetFloat takes effect the next time
 * OutputGain walks from a group up to the root. The mixer holds its groups strongly, while groups
 * point to their mixer and parent weakly, which avoids ownership cycles.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::string AudioMixerGroup::path() const {
  std::string result = name_;
  // Climbs to the root, putting each ancestor's name in front. The walk ends because a group's
  // parent is set once, in AddGroup, to a group that already exists.
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) result = p->name_ + "/" + result;
  return result;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  // The constructor is private, which rules out make_shared here.
  std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
  auto master = std::make_shared<AudioMixerGroup>();
  master->name_ = "Master";
  master->mixer_ = mixer;
  // Master goes in first, so AddGroup has a root to fall back on.
  mixer->groups_.push_back(master);
  return mixer;
}

void AudioMixer::ExposeParameter(const std::string& name, float defaultDecibels) {
  float v = std::isfinite(defaultDecibels) ? std::clamp(defaultDecibels, kMinDecibels, kMaxDecibels)
                                           : 0.0f;
  parameters_[name] = Parameter{v, v};
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::string& parent) {
  auto parentGroup = FindGroup(parent.empty() ? "Master" : parent);
  // Names are unique in the whole mixer, not just under one parent, because FindGroup searches by
  // bare name.
  if (!parentGroup || name.empty() || FindGroup(name)) return nullptr;
  auto group = std::make_shared<AudioMixerGroup>();
  group->name_ = name;
  group->mixer_ = weak_from_this();
  group->parent_ = parentGroup;
  groups_.push_back(group);
  return group;
}

bool AudioMixer::BindGroupVolume(const std::string& group, const std::string& parameter) {
  auto g = FindGroup(group);
  // The parameter has to be exposed before a group can be bound to it.
  if (!g || !parameters_.contains(parameter)) return false;
  g->volumeParameter_ = parameter;
  return true;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
  auto it = parameters_.find(name);
  if (it == parameters_.end() || !std::isfinite(decibels)) return false;
  it->second.value = std::clamp(decibels, kMinDecibels, kMaxDecibels);
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float* decibels) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  // A null pointer is accepted, which makes the call a plain test for existence.
  if (decibels) *decibels = it->second.value;
  return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = it->second.defaultValue;
  return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::vector<std::string> names;
  // The map yields the names in sorted order, not in the order they were exposed.
  for (const auto& [name, p] : parameters_) names.push_back(name);
  return names;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
  for (const auto& g : groups_)
    if (g->name_ == name) return g;
  return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    const std::string& subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> found;
  for (const auto& g : groups_)
    if (g->path().find(subPath) != std::string::npos) found.push_back(g);
  return found;
}

float AudioMixer::OutputGain(const AudioMixerGroup& group) const {
  // Gains multiply from the group up to Master: 20 dB under a Master at -20 dB gives 10 * 0.1 = 1.
  // Unbound groups count as 1, and one silent ancestor makes the result 0.
  float gain = 1.0f;
  for (const AudioMixerGroup* g = &group; g;) {
    if (!g->volumeParameter_.empty()) {
      float db = 0.0f;
      if (GetFloat(g->volumeParameter_, &db)) gain *= DecibelsToLinear(db);
    }
    auto parent = g->parent_.lock();
    g = parent.get();  // the mixer owns every group, so the pointer outlives the step
  }
  return gain;
}

float AudioMixer::DecibelsToLinear(float decibels) {
  // The bottom of the range is cut to true silence, where the formula would still give 0.0001.
  if (decibels <= kMinDecibels) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
