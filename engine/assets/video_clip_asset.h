// A video clip authored as content (type "VideoClip"): its length in seconds
// ("length", required, above 0) and the picture that stands for its frames
// ("frame", a picture path such as "clips/video/souk.png"). The asset's name
// is the clip's name. A scene hands `clip` to a VideoPlayer; the clip is
// shared by every player that shows it.
#pragma once

#include <memory>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_definition.h"
#include "engine/render/video_clip.h"

namespace engine {

class VideoClipAsset : public AssetDefinition {
 public:
  static constexpr const char* kType = "VideoClip";

  std::shared_ptr<VideoClip> clip;

  // Registers the content type with `database`. A missing or unreadable
  // frame leaves the clip without a picture; a length that is not above 0
  // is a content fault and leaves the entry out.
  static void Register(AssetDatabase& database);
};

}  // namespace engine
