// A named clip of video content: its length in seconds and, optionally, a
// picture that stands for its frames (what a player shows while it plays).
// Clips are shared by std::shared_ptr between the players that use them.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture2d.h"

namespace engine {

class VideoClip {
 public:
  VideoClip(std::string name_, double length_, std::shared_ptr<Texture2D> frame_ = nullptr)
      : name(std::move(name_)), length(length_), frame(std::move(frame_)) {}

  std::string name;
  double length = 0;  // seconds
  std::shared_ptr<Texture2D> frame;
};

}  // namespace engine
