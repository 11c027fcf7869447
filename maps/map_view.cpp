#include "maps/map_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "maps/coordinate_text.h"
#include "maps/street_grid.h"

namespace maps {

void MapView::SetCenterLatitudeLongitude(const LatLon& centre) {
  if (!centre.IsValid()) {
    engine::Debug::LogWarning("Map centre out of range: " + CoordinateText::Format(centre) +
                              "; the map keeps " + CoordinateText::Format(centre_));
    return;
  }
  centre_ = centre;
}

void MapView::SetZoom(float zoom) {
  zoom_ = std::isfinite(zoom) ? std::clamp(zoom, kMinZoom, kMaxZoom) : zoom_;
}

void MapView::UpdateMap() {
  engine::Transform& root = Root();
  const engine::Vector3 local = FrameOffsetOf(centre_);
  const engine::Vector3 offset =
      -(root.localRotation() * engine::Vector3::Scale(root.localScale(), local));
  root.SetLocalPosition(root.localPosition() - pan_offset_ + offset);
  pan_offset_ = offset;
  LayGround();
}

void MapView::LayGround() {
  if (!drawGround) {
    if (ground_) ground_->SetActive(false);
    return;
  }
  if (!ground_) {
    engine::GameObject& ground = engine::GameObject::Create("Map Ground");
    ground.SetLayer(gameObject().layer());
    ground.transform().SetParent(&Root(), false);
    ground.transform().SetAsFirstSibling();
    auto& renderer = ground.AddComponent<engine::MeshRenderer>();
    renderer.mesh = StreetGrid::Mesh(groundTiles);
    renderer.SetSharedMaterials(StreetGrid::Materials());
    ground_ = &ground;
  }
  ground_->SetActive(true);
  const engine::Vector3 centre = FrameOffsetOf(centre_);
  double x = 0, z = 0;
  StreetGrid::TileCorner(Frame(), centre.x, centre.z, x, z);
  ground_->transform().SetLocalPosition({static_cast<float>(x), 0.0f, static_cast<float>(z)});
  ground_->transform().SetLocalRotation(engine::Quaternion::identity);
  ground_->transform().SetLocalScale(engine::Vector3::one);
}

void MapView::UpdateMap(const LatLon& centre, float zoom) {
  SetCenterLatitudeLongitude(centre);
  SetZoom(zoom);
  UpdateMap();
}

engine::Vector3 MapView::GeoToWorldPosition(const LatLon& position, bool /*queryHeight*/) const {
  return Root().TransformPoint(FrameOffsetOf(position));
}

LatLon MapView::WorldToGeoPosition(const engine::Vector3& world) const {
  const engine::Vector3 local = Root().InverseTransformPoint(world);
  return Frame().WorldToGeo({local.x, 0.0, local.z});
}

engine::GameObject* MapView::Ground() const {
  engine::GameObject* ground = ground_.get();
  return ground && ground->activeSelf() ? ground : nullptr;
}

LatLon MapView::Origin() const {
  return Frame().Origin();
}

engine::Event<>::ListenerId MapView::OnInitialized(std::function<void()> listener) {
  if (!listener) return 0;
  if (initialized_) {
    listener();
    return 0;
  }
  return initialized.AddListener(std::move(listener));
}

void MapView::Start() {
  if (initialized_) return;
  UpdateMap();
  initialized_ = true;
  initialized.Invoke();
}

const WorldFrame& MapView::Frame() const {
  if (!frame_) frame_->emplace(centre_);
  return frame_->value();
}

engine::Vector3 MapView::FrameOffsetOf(const LatLon& position) const {
  const WorldPoint p = Frame().GeoToWorld(position);
  return {static_cast<float>(p.x), 0.0f, static_cast<float>(p.z)};
}

}  // namespace maps
