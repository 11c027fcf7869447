/*
 * Builds the flat ground mesh and finds where the tile under a point starts in a world frame. Mesh
 * lays one street sheet under everything, then avenues, then blocks, through AddQuad, so streets
 * are just the gaps left between blocks. IsPark picks a block's sub-mesh, and Materials follows
 * the same sub-mesh order. TileCorner uses no mesh: it gives the point where the mesh's origin
 * lines up with the Mercator tiles.
 */
#include "maps/street_grid.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "maps/geo_math.h"

namespace maps {

const engine::Color StreetGrid::kStreet{0.98f, 0.98f, 0.96f, 1};
const engine::Color StreetGrid::kAvenue{0.98f, 0.80f, 0.45f, 1};
const engine::Color StreetGrid::kBlock{0.88f, 0.82f, 0.70f, 1};
const engine::Color StreetGrid::kPark{0.62f, 0.80f, 0.52f, 1};

namespace {

// Heights of the layers: each above the one it covers, all below the ground
// line so markers standing at y = 0 are never hidden.
constexpr float kStreetY = -0.03f;
constexpr float kAvenueY = -0.02f;
constexpr float kBlockY = -0.01f;

// The vertex count is read before the corners go in, so the indices address the new ones: with 4
// vertices present, the triangles are 4,6,5 and 4,7,6. Sub-mesh `sub` must already exist.
void AddQuad(engine::Mesh& mesh, int sub, float x0, float z0, float x1, float z1, float y) {
  const int base = static_cast<int>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
  mesh.subMeshes[sub].insert(mesh.subMeshes[sub].end(),
                             {base, base + 2, base + 1, base, base + 3, base + 2});
}

// std::fmod keeps the sign of value, so a negative remainder moves up one period: -30 with period
// 100 gives 70.
double PositiveModulo(double value, double period) {
  const double m = std::fmod(value, period);
  return m < 0 ? m + period : m;
}

}  // namespace

// True for six of a tile's 64 blocks, as (column, row): (0,0), (1,2), (2,4), (3,6), (6,1) and
// (7,3).
bool StreetGrid::IsPark(int column, int row) {
  return (column * 5 + row * 3) % 11 == 0;
}

std::shared_ptr<const engine::Mesh> StreetGrid::Mesh(int tiles) {
  // An even count becomes odd, 4 turning into 5, and zero or less ends as 1. This precedes the
  // lookup, so 4 and 5 share one cached mesh.
  tiles = std::max(1, tiles | 1);
  static std::map<int, std::shared_ptr<const engine::Mesh>> cache;
  if (auto it = cache.find(tiles); it != cache.end()) return it->second;

  auto mesh = std::make_shared<engine::Mesh>();
  mesh->subMeshes.resize(4);
  const int half = tiles / 2;
  const float lo = -half * kTileUnits, hi = (half + 1) * kTileUnits;
  AddQuad(*mesh, 0, lo, lo, hi, hi, kStreetY);
  for (int k = -half; k <= half + 1; ++k) {
    const float at = k * kTileUnits;
    const float a = kAvenueUnits / 2;
    AddQuad(*mesh, 1, at - a, lo, at + a, hi, kAvenueY);
    AddQuad(*mesh, 1, lo, at - a, hi, at + a, kAvenueY);
  }
  const float block = kTileUnits / kBlocksPerTile;
  for (int tz = -half; tz <= half; ++tz) {
    for (int tx = -half; tx <= half; ++tx) {
      for (int row = 0; row < kBlocksPerTile; ++row) {
        for (int column = 0; column < kBlocksPerTile; ++column) {
          // Blocks on the tile's edge give way to the wider avenue.
          const float west = column == 0 ? kAvenueUnits / 2 : kStreetUnits / 2;
          // A block is 12.5 units with its margins: an inner column keeps 12.5 - 0.75 - 0.75 = 11,
          // an edge column 12.5 - 2 - 0.75 = 9.75.
          const float east = column == kBlocksPerTile - 1 ? kAvenueUnits / 2 : kStreetUnits / 2;
          const float south = row == 0 ? kAvenueUnits / 2 : kStreetUnits / 2;
          const float north = row == kBlocksPerTile - 1 ? kAvenueUnits / 2 : kStreetUnits / 2;
          const float x0 = tx * kTileUnits + column * block, z0 = tz * kTileUnits + row * block;
          AddQuad(*mesh, IsPark(column, row) ? 3 : 2, x0 + west, z0 + south, x0 + block - east,
                  z0 + block - north, kBlockY);
        }
      }
    }
  }
  cache[tiles] = mesh;
  return mesh;
}

std::vector<std::shared_ptr<engine::Material>> StreetGrid::Materials() {
  return {engine::Material::Create(kStreet, "Street"), engine::Material::Create(kAvenue, "Avenue"),
          engine::Material::Create(kBlock, "Block"), engine::Material::Create(kPark, "Park")};
}

void StreetGrid::TileCorner(const WorldFrame& frame, double x, double z, double& corner_x,
                            double& corner_z) {
  // Tile columns start at longitude -180, rows at the Mercator square's
  // north edge; both are 100 units apart.
  double ox = 0, oy = 0;
  WorldFrame::ToMercator(frame.Origin(), ox, oy);
  const double edge = GeoMath::kPi * WorldFrame::kMercatorRadius;
  const double per_unit = WorldFrame::MercatorMetersPerUnit();
  const double phase_x = PositiveModulo((-edge - ox) / per_unit, kTileUnits);
  const double phase_z = PositiveModulo((edge - oy) / per_unit, kTileUnits);
  // The floor also works left of the phase: with phase 30, x = 250 gives 230 and x = 10 gives -70.
  corner_x = phase_x + std::floor((x - phase_x) / kTileUnits) * kTileUnits;
  corner_z = phase_z + std::floor((z - phase_z) / kTileUnits) * kTileUnits;
}

}  // namespace maps
