// Where authored content lives (content/ under the working directory unless
// set), and the only way content names become files: a name is a path
// relative to the content folder, and one that is absolute, climbs out with
// "..", or leads outside through a link is refused, so content can never
// make the game read elsewhere. Sprites (PNG or JPEG) and clips (WAV) are
// loaded through here; failures come back as a Result, never an exception.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

class AudioClip;
class Sprite;

class ContentFolder {
 public:
  static std::filesystem::path Root();
  // The program's setting; tests point it at a temporary folder.
  static void SetRoot(std::filesystem::path root);

  // The file `relative` names inside `root`. "invalid-argument" for a name
  // that would leave the folder, "not-found" when no such file exists.
  static Result<std::filesystem::path> Resolve(const std::filesystem::path& root,
                                               std::string_view relative);
  // A sprite of the whole image, named after the file's stem.
  static Result<std::shared_ptr<Sprite>> LoadSprite(const std::filesystem::path& root,
                                                    std::string_view relative);
  static Result<std::shared_ptr<AudioClip>> LoadClip(const std::filesystem::path& root,
                                                     std::string_view relative);
};

}  // namespace engine
