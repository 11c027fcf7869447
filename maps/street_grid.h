// The picture the map's ground shows: one zoom-16 tile (100 world units) of
// a street grid, avenues along the tile's edges and streets between 8 x 8
// blocks, a few of them parks. It tiles seamlessly, so ground tiles laid
// side by side on the Mercator grid form one street map on which screenshots
// show where things are. Made once per call; callers share the texture.
#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/texture2d.h"

namespace maps {

class StreetGrid {
 public:
  static constexpr int kBlocksPerTile = 8;
  static const engine::Color kBlock;
  static const engine::Color kPark;
  static const engine::Color kStreet;
  static const engine::Color kAvenue;

  // A square texture of `size` pixels (at least 64; rounded down to a
  // multiple of the block count).
  static std::shared_ptr<engine::Texture2D> CreateTileTexture(int size = 256);
  // Whether block (column, row) of a tile is a park: fixed, so every tile
  // looks the same and the picture tiles.
  static bool IsPark(int column, int row);
};

}  // namespace maps
