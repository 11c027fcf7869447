// The map's ground: street-grid tiles laid on the zoom-16 Mercator tile
// grid, so the streets stay at their places on the Earth however the map
// pans and screenshots show where things are. Each tile is 100 world units
// square: avenues along its edges, streets between 8 x 8 blocks, a few of
// the blocks parks. The mesh is flat, a little below y = 0 so that anything
// standing on the ground is drawn over it; its sub-meshes are, in order,
// streets, avenues, blocks and parks, coloured by Materials().
#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "maps/world_frame.h"

namespace maps {

class StreetGrid {
 public:
  static constexpr int kBlocksPerTile = 8;
  static constexpr float kTileUnits = static_cast<float>(WorldFrame::kUnitsPerTile);
  static constexpr float kStreetUnits = 1.5f;
  static constexpr float kAvenueUnits = 4.0f;
  static const engine::Color kStreet;
  static const engine::Color kAvenue;
  static const engine::Color kBlock;
  static const engine::Color kPark;

  // tiles x tiles tiles (an odd count, at least 1) around the tile whose
  // south-west corner is the mesh's origin. Shared per count.
  static std::shared_ptr<const engine::Mesh> Mesh(int tiles);
  static std::vector<std::shared_ptr<engine::Material>> Materials();
  // Whether block (column from the west, row from the south) of a tile is a
  // park; the same in every tile.
  static bool IsPark(int column, int row);

  // The south-west corner, in the frame, of the zoom-16 tile that holds the
  // frame point (x, z).
  static void TileCorner(const WorldFrame& frame, double x, double z, double& corner_x,
                         double& corner_z);
};

}  // namespace maps
