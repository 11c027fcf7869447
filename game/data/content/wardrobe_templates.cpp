/*
 * Builds placeholder models for wardrobe items out of primitive meshes and registers them as
 * templates. Register goes through the loaded items, picks a Shape by the item's model key and has
 * BuildModel assemble it twice: at full size for the map and preview, and scaled down for wearing.
 * The shape tables are built once and then only read, so references to them stay valid for the
 * rest of the run.
 */
#include "game/data/content/wardrobe_templates.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/template_registry.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/content/wardrobe_item_so.h"

namespace game {

namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::Vector3;

// One primitive of a model, in the model's own frame (front towards -z).
struct Part {
  // Becomes the name of both the piece's game object and its material.
  const char* name;
  PrimitiveType mesh;
  Color color;
  Vector3 position;
  Vector3 scale;
  // Rotation in degrees, zero unless given. The lenses of the sunglasses use 90 about x to turn
  // flat discs towards the front.
  Vector3 euler{};
};

// A model as a list of parts plus one scale for the worn copy. Shapes that give no scale, such as
// the lantern, use 0.5.
struct Shape {
  std::vector<Part> parts;
  // The size of the worn model against the model's.
  float wornScale = 0.5f;
};

const Color kFezRed(0.78f, 0.1f, 0.12f);
const Color kNight(0.08f, 0.1f, 0.18f);
const Color kTeal(0.1f, 0.55f, 0.56f);
const Color kLeather(0.52f, 0.31f, 0.14f);
const Color kSilver(0.8f, 0.82f, 0.86f);
const Color kBrass(0.8f, 0.6f, 0.18f);
const Color kMint(0.4f, 0.78f, 0.5f);
const Color kSaffron(0.96f, 0.8f, 0.14f);

// The shapes by model key, as the content pack names its models.
const std::map<std::string, Shape>& Shapes() {
  // Built on the first call. Adding a model means adding a row whose key equals the ItemObject key
  // in the content; without a row the item shows the box from ShapeFor.
  static const std::map<std::string, Shape> shapes = {
      {"wardrobe/fez",
       {{{"Crown", PrimitiveType::Cylinder, kFezRed, {0, 0, 0}, {0.8f, 0.35f, 0.8f}},
         {"Tassel", PrimitiveType::Sphere, kNight, {0.32f, 0.3f, 0}, {0.2f, 0.2f, 0.2f}}},
        0.42f}},
      {"wardrobe/sunglasses",
       {{{"LeftLens",
          PrimitiveType::Cylinder,
          kNight,
          {-0.27f, 0, 0},
          {0.42f, 0.04f, 0.42f},
          {90, 0, 0}},
         {"RightLens",
          PrimitiveType::Cylinder,
          kNight,
          {0.27f, 0, 0},
          {0.42f, 0.04f, 0.42f},
          {90, 0, 0}},
         {"Bridge", PrimitiveType::Cube, kNight, {0, 0.08f, 0}, {0.2f, 0.06f, 0.06f}}},
        0.5f}},
      {"wardrobe/scarf",
       {{{"Wrap", PrimitiveType::Cylinder, kTeal, {0, 0, 0}, {1, 0.14f, 1}},
         {"Tail", PrimitiveType::Cube, kTeal, {0.22f, -0.42f, -0.48f}, {0.24f, 0.7f, 0.08f}}},
        0.62f}},
      {"wardrobe/backpack",
       {{{"Bag", PrimitiveType::Cube, kLeather, {0, 0, 0}, {0.8f, 1, 0.4f}},
         {"Pocket",
          PrimitiveType::Cube,
          Color(0.68f, 0.45f, 0.22f),
          {0, -0.15f, 0.22f},
          {0.6f, 0.4f, 0.08f}},
         {"Flap",
          PrimitiveType::Cube,
          Color(0.4f, 0.22f, 0.1f),
          {0, 0.42f, 0.05f},
          {0.84f, 0.18f, 0.44f}}},
        0.6f}},
      {"wardrobe/bracelet",
       {{{"Band", PrimitiveType::Cylinder, kSilver, {0, 0, 0}, {0.8f, 0.12f, 0.8f}},
         {"Stone", PrimitiveType::Sphere, kTeal, {0, 0, -0.4f}, {0.2f, 0.2f, 0.2f}}},
        0.26f}},
      {"wardrobe/lantern",
       {{{"Base", PrimitiveType::Cube, kBrass, {0, -0.45f, 0}, {0.6f, 0.1f, 0.6f}},
         {"Glass",
          PrimitiveType::Cylinder,
          Color(1, 0.9f, 0.55f),
          {0, -0.08f, 0},
          {0.45f, 0.3f, 0.45f}},
         {"Roof", PrimitiveType::Sphere, kBrass, {0, 0.3f, 0}, {0.55f, 0.4f, 0.55f}},
         {"Ring", PrimitiveType::Cylinder, kBrass, {0, 0.52f, 0}, {0.14f, 0.06f, 0.14f}}}}},
      {"wardrobe/teapot",
       {{{"Body", PrimitiveType::Sphere, kSilver, {0, -0.1f, 0}, {0.75f, 0.6f, 0.75f}},
         {"Lid", PrimitiveType::Cylinder, kSilver, {0, 0.25f, 0}, {0.35f, 0.08f, 0.35f}},
         {"Knob", PrimitiveType::Sphere, kMint, {0, 0.36f, 0}, {0.14f, 0.14f, 0.14f}},
         {"Spout",
          PrimitiveType::Cylinder,
          kSilver,
          {-0.42f, 0.02f, 0},
          {0.1f, 0.22f, 0.1f},
          {0, 0, 50}},
         {"Handle", PrimitiveType::Cube, kMint, {0.42f, -0.05f, 0}, {0.1f, 0.4f, 0.1f}}}}},
      {"wardrobe/babouche",
       {{{"LeftShoe", PrimitiveType::Cube, kSaffron, {-0.2f, 0, 0}, {0.3f, 0.16f, 0.8f}},
         {"LeftToe", PrimitiveType::Sphere, kSaffron, {-0.2f, 0, -0.42f}, {0.3f, 0.16f, 0.3f}},
         {"RightShoe", PrimitiveType::Cube, kSaffron, {0.2f, 0, 0.05f}, {0.3f, 0.16f, 0.8f}},
         {"RightToe", PrimitiveType::Sphere, kSaffron, {0.2f, 0, -0.37f}, {0.3f, 0.16f, 0.3f}}}}},
  };
  return shapes;
}

// Returns a reference, which holds because both the table and the box are static. An unknown or
// empty key gives the box, so callers need no null test.
const Shape& ShapeFor(const std::string& modelKey) {
  static const Shape box = {
      {{"Box", PrimitiveType::Cube, Color(0.6f, 0.6f, 0.62f), {0, 0, 0}, {0.7f, 0.7f, 0.7f}}}};
  auto it = Shapes().find(modelKey);
  return it == Shapes().end() ? box : it->second;
}

// Creates an empty root and hangs one child per part under it. The scale sits on the root alone,
// so parts keep their table values: the fez crown, 0.8 wide, comes out 0.336 wide in a model
// scaled by 0.42.
engine::GameObject& BuildModel(const std::string& name, const Shape& shape, float scale,
                               int layer) {
  engine::GameObject& root = engine::GameObject::Create(name);
  root.SetLayer(layer);
  root.transform().SetLocalScale({scale, scale, scale});
  for (const Part& part : shape.parts) {
    engine::GameObject& piece = engine::GameObject::Create(part.name);
    piece.transform().SetParent(&root.transform(), false);
    // Set on each piece as well as on the root, because the pieces carry the renderers and a
    // camera picks what it draws by layer.
    piece.SetLayer(layer);
    // The local pose is set after the parent, so these values are read in the root's frame.
    piece.transform().SetLocalPosition(part.position);
    piece.transform().SetLocalEulerAngles(part.euler);
    piece.transform().SetLocalScale(part.scale);
    auto& renderer = piece.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::Primitive(part.mesh);
    renderer.SetSharedMaterials({engine::Material::Create(part.color, part.name)});
  }
  return root;
}

}  // namespace

std::vector<std::string> WardrobeTemplates::Register(const engine::AssetDatabase& db) {
  std::vector<std::string> registered;
  // Registers one template and notes its key. It is called up to twice per item, and the list
  // therefore holds just the keys that were new in this run.
  auto add = [&](const std::string& key, const std::string& name, const Shape& shape, float scale,
                 int layer) {
    // An empty key names no template, and a key already present is left as it is. When two items
    // share a key, the first one builds the model and gives it its name.
    if (key.empty() || engine::TemplateRegistry::Get(key)) return;
    // The builder captures the arguments of add by reference, so it may run only during this call
    // and must not be stored for later.
    engine::TemplateRegistry::GetOrBuild(
        key, [&]() -> engine::GameObject& { return BuildModel(name, shape, scale, layer); });
    registered.push_back(key);
  };
  for (const auto& item : db.All<WardrobeItemSO>()) {
    // The worn copy takes its shape from the ItemObject key too; ItemObjectReference just supplies
    // the key it is registered under.
    const Shape& shape = ShapeFor(item->ItemObject.key());
    // The full-size model goes first. If both fields hold the same key, this one is registered and
    // the worn version is skipped.
    add(item->ItemObject.key(), item->ItemName + " (model)", shape, 1, 0);
    add(item->ItemObjectReference.key(), item->ItemName + " (worn)", shape, shape.wornScale,
        kPreviewLayer);
  }
  return registered;
}

}  // namespace game
