// The scene kit's world blocks: an object standing in the world, and a label
// over it.
#include "scenes/kit/world_object.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "scenes/kit/scene_kit.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;
using scenes::WorldObject;

// The engine alone is enough here: the blocks are built by hand, with no scene or game layer
// opened.
class WorldBlocks : public testing_support::GameFixture {};

TEST_F(WorldBlocks, AWorldObjectHasItsMeshColourColliderLayerAndTag) {
  GameObject& parent = GameObject::Create("Map");
  // Off the origin so that the pin's local and world places differ: local x 1 under a parent at 10
  // gives world x 11.
  parent.transform().SetPosition({10, 0, 0});
  GameObject& pin = WorldObject{.name = "Pin",
                                .mesh = PrimitiveType::Cylinder,
                                .color = engine::Color::red,
                                .position = {1, 2, 3},
                                .scale = {2, 1, 2},
                                .collider = WorldObject::Collider::Sphere,
                                .isTrigger = true,
                                .layer = 8,
                                .tag = "Pin"}
                        .Build(&parent.transform());
  EXPECT_EQ(pin.transform().parent(), &parent.transform());
  EXPECT_EQ(pin.transform().position(), Vector3(11, 2, 3));
  EXPECT_EQ(pin.layer(), 8);
  EXPECT_EQ(pin.tag(), "Pin");
  auto* renderer = pin.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, engine::Mesh::Primitive(PrimitiveType::Cylinder));
  EXPECT_EQ(renderer->drawColor(0), engine::Color::red);
  auto* sphere = pin.GetComponent<engine::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->isTrigger);
  EXPECT_FLOAT_EQ(sphere->radius, 1) << "reaches round the cylinder's height";

  // Two objects of one colour do not share a material: tinting one leaves
  // the other.
  GameObject& other = WorldObject{.name = "Other", .color = engine::Color::red}.Build();
  other.GetComponent<engine::MeshRenderer>()->material()->color = engine::Color::blue;
  EXPECT_EQ(renderer->drawColor(0), engine::Color::red);
}

TEST_F(WorldBlocks, ABoxColliderFitsItsPrimitiveAndAMeshIsOptional) {
  // The mesh is left out, which gives the default cube rather than none; its side of 1 times
  // colliderScale 2 makes the box 2 on each axis.
  GameObject& cube = WorldObject{
      .name = "Cup",
      .collider = WorldObject::Collider::Box,
      .colliderScale = 2,
      .colliderCenter = {
          0, 1, 0}}.Build();
  auto* box = cube.GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isTrigger);
  EXPECT_EQ(box->size, Vector3(2, 2, 2));
  // The centre is taken as given: colliderScale does not stretch it, or y would be 2 here.
  EXPECT_EQ(box->center, Vector3(0, 1, 0));
  EXPECT_EQ(cube.tag(), "Untagged");

  // It takes an explicit std::nullopt to drop the mesh; leaving the field out, as for Other above,
  // still gives a renderer. No box is made here because no collider is named.
  GameObject& bare = WorldObject{.name = "Marker", .mesh = std::nullopt}.Build();
  EXPECT_EQ(bare.GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(bare.GetComponent<engine::BoxCollider>(), nullptr);
}

// A label stands where it is put over its parent, also once its canvas has
// laid itself out.
TEST_F(WorldBlocks, AWorldLabelKeepsItsPlaceAboveItsParent) {
  GameObject& marker = GameObject::Create("Marker");
  marker.transform().SetPosition({5, 0, 5});
  // The offset adds to the parent's place: (5, 0, 5) plus (1, 12, -2) gives the (6, 12, 3)
  // expected below.
  engine::Text& label =
      scenes::SceneKit::WorldLabel("Label", &marker.transform(), "You", {1, 12, -2}, {6, 2});
  Step(2);
  // The text's parent carries the place, so that is the transform to check, not the text's own.
  const Vector3 at = label.transform().parent()->position();
  EXPECT_NEAR(at.x, 6, 1e-4f);
  EXPECT_NEAR(at.y, 12, 1e-4f);
  EXPECT_NEAR(at.z, 3, 1e-4f);
}

}  // namespace
