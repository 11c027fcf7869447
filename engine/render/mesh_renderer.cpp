/*
 * Switches from shared materials to private copies the first time materials() or material() is
 * called; drawColor reads whichever list is current and copies nothing.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  ownsMaterials_ = false;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  if (!ownsMaterials_) {
    // Null entries stay null, so indices still match the sub-meshes.
    for (auto& m : materials_)
      if (m) m = std::make_shared<Material>(*m);
    ownsMaterials_ = true;
  }
  return materials_;
}

Material* MeshRenderer::material() {
  const auto& list = materials();
  return list.empty() ? nullptr : list.front().get();
}

Color MeshRenderer::drawColor(size_t index) const {
  if (index >= materials_.size() || !materials_[index]) return Color::white;
  return materials_[index]->color;
}

}  // namespace engine
