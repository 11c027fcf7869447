/*
 * Gives the asset database a factory that turns one content entry into a VideoClipAsset, or into
 * nullptr when the entry has no usable length.
 */
#include "engine/assets/video_clip_asset.h"

#include <cmath>

#include "engine/render/sprite.h"

namespace engine {

void VideoClipAsset::Register(AssetDatabase& database) {
  database.RegisterType<VideoClipAsset>(
      kType, [](ContentReader& reader) -> std::shared_ptr<VideoClipAsset> {
        reader.Require({"length"});
        if (!reader.Has("length")) return nullptr;
        const double length = reader.GetDouble("length");
        std::shared_ptr<Sprite> frame = reader.GetSprite("frame");
        // The finiteness test is needed because NaN and positive infinity both get past "length <=
        // 0".
        if (!std::isfinite(length) || length <= 0) {
          reader.Fail("length", "must be a number of seconds above 0");
          return nullptr;
        }
        auto asset = std::make_shared<VideoClipAsset>();
        // The asset's name, as the database reads it (and reports it when it is no text).
        const auto named = reader.json().find("name");
        // A missing or non-text name falls back to the reader's entry, so the clip is still built.
        const std::string name = named != reader.json().end() && named->is_string()
                                     ? named->get<std::string>()
                                     : reader.entry();
        asset->clip = std::make_shared<VideoClip>(name, length, frame ? frame->texture() : nullptr);
        return asset;
      });
}

}  // namespace engine
