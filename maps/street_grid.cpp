#include "maps/street_grid.h"

#include <algorithm>

#include "engine/render/raster.h"

namespace maps {

const engine::Color StreetGrid::kBlock{0.91f, 0.87f, 0.78f, 1};
const engine::Color StreetGrid::kPark{0.70f, 0.84f, 0.62f, 1};
const engine::Color StreetGrid::kStreet{1.0f, 1.0f, 1.0f, 1};
const engine::Color StreetGrid::kAvenue{0.98f, 0.84f, 0.52f, 1};

bool StreetGrid::IsPark(int column, int row) {
  return (column * 5 + row * 3) % 11 == 0;
}

std::shared_ptr<engine::Texture2D> StreetGrid::CreateTileTexture(int size) {
  size = std::max(64, size) / kBlocksPerTile * kBlocksPerTile;
  auto texture = engine::Texture2D::Create(size, size, engine::TextureFormat::RGB24);
  if (!texture) return nullptr;
  texture->name = "StreetGrid";
  engine::Raster raster(*texture);
  raster.Clear(kStreet);

  const float block = static_cast<float>(size) / kBlocksPerTile;
  const float street = std::max(1.0f, block / 8);  // half on each side of a block edge
  for (int row = 0; row < kBlocksPerTile; ++row) {
    for (int column = 0; column < kBlocksPerTile; ++column) {
      const engine::Rect lot(column * block + street / 2, row * block + street / 2, block - street,
                             block - street);
      raster.FillRect(lot, IsPark(column, row) ? kPark : kBlock);
    }
  }
  // Avenues on the tile's edges: half of each on either side, so they meet
  // their neighbours' halves.
  const float half_avenue = street;
  for (const engine::Rect& r :
       {engine::Rect(0, 0, static_cast<float>(size), half_avenue),
        engine::Rect(0, size - half_avenue, static_cast<float>(size), half_avenue),
        engine::Rect(0, 0, half_avenue, static_cast<float>(size)),
        engine::Rect(size - half_avenue, 0, half_avenue, static_cast<float>(size))}) {
    raster.FillRect(r, kAvenue);
  }
  texture->Apply();
  return texture;
}

}  // namespace maps
