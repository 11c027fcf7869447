// The phone's photo gallery: saving an existing image file into an album
// (<device folder>/Pictures/<album>/<name>), and the image picker, whose
// answer is queued by a scenario or else comes from the settings (a file, or
// the first image by name in a folder), or is "cancelled". Main thread only.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "device/device_settings.h"
#include "engine/core/result.h"
#include "engine/core/task.h"

namespace device {

class PhotoGallery {
 public:
  PhotoGallery(std::filesystem::path picturesFolder, const DeviceSettings& settings);

  // Copies `source` (replacing an existing copy) and answers where the copy
  // went. Album and file name must be plain names ("invalid-argument"); a
  // missing source is "not-found", a failed copy "io". A failure is also
  // logged as a warning.
  engine::Result<std::filesystem::path> SaveImage(const std::filesystem::path& source,
                                                  const std::string& album,
                                                  const std::string& fileName);
  // Every save asked for, in order, with its result.
  const std::vector<engine::Result<std::filesystem::path>>& Saves() const { return saves_; }

  // Answered at the start of the next frame with an image's path, or with
  // nothing when the player cancels.
  engine::Task<std::optional<std::string>> PickImage(const std::string& title = {},
                                                     const std::string& mimeFilter = "image/*");
  // The answer to the next pick not yet answered (nullopt: cancelled).
  void QueuePickAnswer(std::optional<std::filesystem::path> answer);
  int PickCount() const { return picks_; }

  void Tick();

 private:
  std::optional<std::string> NextAnswer();

  std::filesystem::path pictures_;
  std::filesystem::path picker_file_;
  std::filesystem::path picker_folder_;
  std::vector<engine::Result<std::filesystem::path>> saves_;
  std::deque<std::optional<std::filesystem::path>> queued_;
  std::vector<engine::TaskCompletionSource<std::optional<std::string>>> pending_;
  int picks_ = 0;
};

}  // namespace device
