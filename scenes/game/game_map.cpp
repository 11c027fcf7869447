/*
 * Builds what the map screen shows in the world: a fixed camera aimed at a focus point, the map
 * with its drag control, the location provider factory and the player's marker. Build runs the
 * steps in order, since the camera needs the focus, and the drag control and marker need the map.
 * The marker hangs under the map's root and so moves with it. The returned GameMap only points at
 * these objects and owns none of them.
 */
#include "scenes/game/game_map.h"

#include <cmath>
#include <memory>

#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "game/map/arrow_look_at_target.h"
#include "game/map/gps_character_controller.h"
#include "game/map/look_at_camera.h"
#include "maps/location_provider_factory.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/kit/world_object.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

const Color kSky(0.80f, 0.87f, 0.93f, 1);
const Color kMarkerBody(0.11f, 0.39f, 0.85f, 1);
const Color kMarkerHead(0.07f, 0.24f, 0.55f, 1);
const Color kMarkerBase(0.07f, 0.18f, 0.40f, 1);
const Color kArrowFill(0.93f, 0.33f, 0.15f, 1);
const Color kArrowEdge(1, 1, 1, 1);

// The navigation arrow's picture: a chevron pointing up the texture, which
// its object lays on the ground pointing forward.
std::shared_ptr<engine::Sprite> ArrowSprite() {
  // Sampling at pixel centres keeps the picture symmetric: columns 31 and 32 both give u = 0.5 /
  // 32.
  constexpr int kSize = 64;
  auto texture = engine::Texture2D::Create(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Distance inside the arrow's outline: a triangle over a notch.
      const float u = std::fabs(static_cast<float>(x) + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
      const float v = (static_cast<float>(y) + 0.5f) / kSize;
      const float outer = (1 - v) - u;                    // below the two top edges
      const float notch = (0.35f - 0.6f * v) - u * 0.6f;  // the cut at the tail
      // Both terms depend only on s = u + v, which makes the shape a band from about s = 0.58 to
      // 1. At s = 0.8, outer is 0.2 and notch -0.13, so inside is 0.13 and the pixel is filled; at
      // s = 0.65, inside is 0.04 and it belongs to the white edge.
      const float inside = std::min(outer, -notch);
      Color c(0, 0, 0, 0);
      if (inside > 0.09f)
        c = kArrowFill;
      else if (inside > 0)
        c = kArrowEdge;
      texture->SetPixel(x, y, c);
    }
  texture->Apply();
  texture->name = "NavigationArrow";
  return engine::Sprite::FromTexture(texture);
}

// The root object has no mesh, just the trigger sphere and the tag; the visible shapes are its
// children. The cylinders' y position equals their y scale, so change the two together to keep
// them standing on the ground.
GameObject& BuildMarker(maps::MapView& map) {
  GameObject& marker = WorldObject{.name = "Player",
                                   .mesh = std::nullopt,
                                   .collider = WorldObject::Collider::Sphere,
                                   .isTrigger = true,
                                   .colliderScale = 8,
                                   .colliderCenter = {0, 4, 0},
                                   .tag = "Player"}
                           .Build(&map.Root());
  WorldObject{.name = "Base",
              .mesh = PrimitiveType::Cylinder,
              .color = kMarkerBase,
              .position = {0, 0.05f, 0},
              .scale = {9, 0.05f, 9}}
      .Build(&marker.transform());
  WorldObject{.name = "Body",
              .mesh = PrimitiveType::Cylinder,
              .color = kMarkerBody,
              .position = {0, 3.5f, 0},
              .scale = {5, 3.5f, 5}}
      .Build(&marker.transform());
  WorldObject{.name = "Head",
              .mesh = PrimitiveType::Sphere,
              .color = kMarkerHead,
              .position = {0, 8.5f, 0},
              .scale = {5.5f, 5.5f, 5.5f}}
      .Build(&marker.transform());

  auto& animator = marker.AddComponent<engine::Animator>();
  animator.AddParameter("Speed", engine::AnimatorParameterType::Float);
  auto& controller = marker.AddComponent<game::GPSCharacterController>();
  controller.map = map;
  controller.animator = animator;

  // The arrow lies on the ground ahead of the marker and turns about it.
  GameObject& pivot = SceneKit::Group("ArrowPivot", &marker.transform());
  // The turning component sits on the pivot at the marker's centre, so the arrow, 9 units ahead of
  // it, swings round on a circle of that radius.
  pivot.AddComponent<game::ArrowLookAtTarget>();
  GameObject& arrow = SceneKit::Group("NavigationArrow", &pivot.transform());
  arrow.transform().SetLocalPosition({0, 0.3f, 9});
  // A quarter turn about x lays the upright sprite flat, and the small height above keeps it clear
  // of the ground.
  arrow.transform().SetLocalEulerAngles({90, 0, 0});
  arrow.transform().SetLocalScale({6, 6, 6});
  auto& picture = arrow.AddComponent<engine::SpriteRenderer>();
  picture.sprite = ArrowSprite();
  picture.pixelsPerUnit = 64;

  engine::Text& label =
      SceneKit::WorldLabel("PlayerLabel", &marker.transform(), "You", {0, 15, 0}, {14, 5});
  label.fontSize = 380;
  label.color = kMarkerHead;
  // The component goes on the text's parent object, so the holder turns and carries the text with
  // it.
  label.transform().parent()->gameObject().AddComponent<game::LookAtCamera>();
  return marker;
}

}  // namespace

GameMap GameMap::Build() {
  GameMap built;
  GameObject& focus = SceneKit::Group("Map Focus");
  built.focus = &focus.transform();

  engine::Camera& camera = SceneKit::MainCamera();
  const float pitch = kCameraPitch * 3.14159265f / 180;
  // With pitch 55 and distance 140 this is about (0, 114.7, -80.3). It is measured from world
  // zero, not from the focus, so the distance is right while the focus stands at zero.
  camera.transform().SetPosition(
      {0, kCameraDistance * std::sin(pitch), -kCameraDistance * std::cos(pitch)});
  camera.transform().LookAt(focus.transform().position());
  camera.backgroundColor = kSky;
  built.camera = &camera;

  GameObject& mapObject = GameObject::Create("Map");
  auto& map = mapObject.AddComponent<maps::MapView>();
  map.SetCenterLatitudeLongitude(kStartCentre);
  // kDragSpeed is worked out for zoom 16, so the zoom and the drag speed set below belong
  // together.
  map.SetZoom(game::MapDrag::kPanZoom);
  auto& drag = mapObject.AddComponent<game::MapDrag>();
  drag.map = map;
  drag.dragSpeed = kDragSpeed;
  built.map = &map;
  built.drag = &drag;

  GameObject::Create("LocationProviderFactory").AddComponent<maps::LocationProviderFactory>();
  built.marker = &BuildMarker(map);
  return built;
}

}  // namespace scenes
