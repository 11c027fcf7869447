// Draws a mesh (a primitive or the game's own) with flat colours from its
// list of materials: sub-mesh i with material i; materials beyond the last
// sub-mesh draw the last sub-mesh again on top, so a second material tints
// a one-part mesh. Faces are shaded by a fixed light from above.
//
// materials() hands out this renderer's own copies (made on first use), so
// tinting one object never tints another that shares the same materials;
// sharedMaterials() are the shared ones. A copy of the renderer (Instantiate)
// starts again from the shared materials of the original.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;

  std::shared_ptr<const Mesh> mesh;

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  const std::vector<std::shared_ptr<Material>>& materials();
  // The first of materials(); nullptr when there is none.
  Material* material();

  // The colour of material `index`; white when there is none.
  Color drawColor(size_t index) const;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  NotCopied<bool> ownsMaterials_;
};

}  // namespace engine
