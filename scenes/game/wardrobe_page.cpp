/*
 * Builds the wardrobe page and the small world that its preview shows. BuildStage makes the avatar
 * with its attachment points, the object view and two cameras that draw into render textures, and
 * returns what the page needs in a Stage. BuildWardrobePage then gives these, the list's content,
 * the row template and the item assets to one WardrobeManager. The stage has to be built before
 * the manager is wired, and the order of its bones and textures has to be kept, since both are
 * passed on as plain lists.
 */
#include "scenes/game/wardrobe_page.h"

#include <memory>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/raw_image.h"
#include "game/data/content/wardrobe_item_so.h"
#include "game/data/content/wardrobe_templates.h"
#include "game/progression/drag_rotate.h"
#include "game/progression/wardrobe_item_ui.h"
#include "game/progression/wardrobe_manager.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/kit/world_object.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector2;
using engine::Vector3;

constexpr int kLayer = game::WardrobeTemplates::kPreviewLayer;
constexpr float kRowHeight = 150;
// The preview's size on the page, in canvas units: the render textures
// have the same size, so the preview shows them pixel for pixel on a
// 1080-wide screen.
constexpr Vector2 kPreviewSize{720, 600};
// The object view stands beside the avatar, out of the avatar camera's view.
constexpr Vector3 kObjectViewOffset{100, 0, 0};

const Color kPage(0.980f, 0.953f, 0.902f);
const Color kRow(1, 1, 1, 0.9f);
const Color kSkin(0.87f, 0.67f, 0.5f);
const Color kShirt(0.25f, 0.45f, 0.7f);
const Color kTrousers(0.3f, 0.27f, 0.35f);

GameObject& RowTemplate() {
  return engine::Engine::Current().Instantiation().BuildTemplate([]() -> GameObject& {
    GameObject& row = GameObject::CreateWith<engine::RectTransform>("WardrobeRow");
    row.SetLayer(5);
    // Ten units less than the row height given to the list, so that neighbouring rows do not
    // touch.
    static_cast<engine::RectTransform&>(row.transform()).SetSizeDelta({1000, kRowHeight - 10});
    row.AddComponent<engine::Image>().color = kRow;
    auto& item = row.AddComponent<game::WardrobeItemUI>();
    engine::Image& icon =
        SceneKit::Panel("Icon", row.transform(), {-420, 0}, {120, 120}, Color::white);
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    item.itemImage = icon;
    engine::Text& name = SceneKit::Label("ItemName", row.transform(), "", {-90, 0}, {520, 110}, 44,
                                         engine::TextAnchor::MiddleLeft);
    name.raycastTarget = false;
    item.itemName = name;
    engine::Button& button =
        SceneKit::Button("EquipButton", row.transform(), "Equip", {340, 0}, {280, 110});
    item.equipButton = button;
    // Relies on the kit naming the button's text child "Text". The result of Find is used without
    // a check, so renaming that child in the kit means changing this line too.
    item.buttonText = button.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    return row;
  });
}

// A camera that draws only the wardrobe's world into its own picture.
engine::Camera& PreviewCamera(const char* name, engine::Transform& stage, Vector3 at,
                              Vector3 lookAt, float fieldOfView, Color background, int mask) {
  GameObject& eye = SceneKit::Group(name, &stage);
  eye.transform().SetLocalPosition(at);
  // LookAt takes a point in the world, so the stage's position is added. The sum is right only
  // while the stage is neither turned nor scaled. The camera must already stand in its place,
  // because the direction is worked out from there.
  eye.transform().LookAt(stage.position() + lookAt);
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.fieldOfView = fieldOfView;
  camera.nearClipPlane = 0.1f;
  // Ends the view long before the map, which is thousands of units above the stage. That matters
  // to the object camera, whose mask also takes in a layer used on the map.
  camera.farClipPlane = 30;
  camera.cullingMask = mask;
  camera.backgroundColor = background;
  // Each call makes a new texture, so the two cameras never draw over each other's picture.
  camera.targetTexture = engine::RenderTexture::Create(static_cast<int>(kPreviewSize.x),
                                                       static_cast<int>(kPreviewSize.y));
  return camera;
}

// Carries the stage's parts to the page builder. The transforms belong to the scene and are only
// pointed to, while the textures are shared. `bones` is in attachment order; `textures` holds the
// avatar's picture first and the object view's second.
struct Stage {
  std::vector<engine::Transform*> bones;
  engine::Transform* objectParent = nullptr;
  std::vector<std::shared_ptr<engine::RenderTexture>> textures;
};

// The avatar faces the camera a little turned, so what is worn on its back
// shows at its side. Its attachment points, in bone order, sit where each
// worn model's centre belongs.
Stage BuildStage() {
  Stage stage;
  GameObject& root = SceneKit::Group("WardrobeStage");
  root.transform().SetPosition(kWardrobeOrigin);

  GameObject& avatar = SceneKit::Group("Avatar", &root.transform());
  avatar.SetLayer(kLayer);
  avatar.transform().SetLocalEulerAngles({0, -28, 0});
  // Parts are placed in the avatar's own space, so they turn with it and the numbers below
  // describe a figure facing straight along negative z.
  auto part = [&](const char* name, PrimitiveType mesh, Color color, Vector3 position,
                  Vector3 scale) {
    WorldObject{.name = name,
                .mesh = mesh,
                .color = color,
                .position = position,
                .scale = scale,
                .layer = kLayer}
        .Build(&avatar.transform());
  };
  // Taking a cylinder as two units high, the legs reach from 0 to 0.84 and the torso from 0.78 to
  // 1.62, so the two overlap and show no gap.
  part("Legs", PrimitiveType::Cylinder, kTrousers, {0, 0.42f, 0}, {0.46f, 0.42f, 0.32f});
  part("Torso", PrimitiveType::Cylinder, kShirt, {0, 1.2f, 0}, {0.62f, 0.42f, 0.42f});
  part("LeftArm", PrimitiveType::Cylinder, kShirt, {-0.4f, 1.2f, 0}, {0.15f, 0.38f, 0.15f});
  part("RightArm", PrimitiveType::Cylinder, kShirt, {0.4f, 1.2f, 0}, {0.15f, 0.38f, 0.15f});
  part("LeftHand", PrimitiveType::Sphere, kSkin, {-0.4f, 0.8f, 0}, {0.14f, 0.14f, 0.14f});
  part("RightHand", PrimitiveType::Sphere, kSkin, {0.4f, 0.8f, 0}, {0.14f, 0.14f, 0.14f});
  part("Head", PrimitiveType::Sphere, kSkin, {0, 1.9f, 0}, {0.5f, 0.5f, 0.5f});
  part("LeftEye", PrimitiveType::Sphere, Color(0.15f, 0.1f, 0.08f), {-0.09f, 1.94f, -0.22f},
       {0.06f, 0.06f, 0.06f});
  part("RightEye", PrimitiveType::Sphere, Color(0.15f, 0.1f, 0.08f), {0.09f, 1.94f, -0.22f},
       {0.06f, 0.06f, 0.06f});
  struct Bone {
    const char* name;
    Vector3 position;
  };
  // The order here becomes the order of the manager's BonesHierarchy, so a new bone in the middle
  // would shift the ones after it. Negative z is the front: the eyes' point is at -0.27, just
  // before the head's surface at -0.25, and the back's is at 0.33, behind the torso.
  for (const Bone& bone : {Bone{"HatBone", {0, 2.25f, 0}}, Bone{"EyesBone", {0, 1.94f, -0.27f}},
                           Bone{"NeckBone", {0, 1.63f, 0}}, Bone{"BackBone", {0, 1.2f, 0.33f}},
                           Bone{"WristBone", {0.4f, 0.93f, 0}}}) {
    GameObject& holder = SceneKit::Group(bone.name, &avatar.transform());
    holder.SetLayer(kLayer);
    holder.transform().SetLocalPosition(bone.position);
    stage.bones.push_back(&holder.transform());
  }

  GameObject& objectParent = SceneKit::Group("ObjectParent", &root.transform());
  objectParent.transform().SetLocalPosition(kObjectViewOffset);
  // Target and carrier are the same object, so a drag turns the parent and with it the model
  // placed under it.
  auto& rotate = objectParent.AddComponent<game::DragRotate>();
  rotate.target = objectParent.transform();
  stage.objectParent = &objectParent.transform();

  // The avatar camera sees the preview layer only; the object view's models
  // keep the layer they have on the map, so its camera sees that one too.
  engine::Camera& avatarCamera =
      PreviewCamera("AvatarCamera", root.transform(), {0, 1.3f, -4.6f}, {0, 1.2f, 0}, 36,
                    Color(0.93f, 0.87f, 0.75f), 1 << kLayer);
  // A culling mask has one bit per layer, so `| 1` adds layer 0 to the preview layer. At 3.2 units
  // away, 32 degrees show about 1.8 units, enough for a model of about one unit.
  engine::Camera& objectCamera =
      PreviewCamera("ObjectCamera", root.transform(), kObjectViewOffset + Vector3(0, 0.15f, -3.2f),
                    kObjectViewOffset, 32, Color(0.82f, 0.88f, 0.93f), (1 << kLayer) | 1);
  stage.textures = {avatarCamera.targetTexture, objectCamera.targetTexture};
  return stage;
}

}  // namespace

GameObject& BuildWardrobePage(engine::Transform& parent) {
  engine::CanvasGroup& group = SceneKit::Page("WARDROBE PAGE", parent, kPage);
  engine::Transform& page = group.transform();
  SceneKit::Label("Title", page, "Wardrobe", {0, 790}, {900, 120}, 72);
  // Made before the preview so that it draws behind it; the extra 24 units show as a border 12
  // wide on each side.
  SceneKit::Panel("PreviewFrame", page, {0, 380}, kPreviewSize + Vector2(24, 24),
                  Color(0.55f, 0.42f, 0.3f));
  auto& preview = SceneKit::Element("WardrobePreview", page, {0, 380}, kPreviewSize)
                      .gameObject()
                      .AddComponent<engine::RawImage>();
  ScrollList list = SceneKit::List("WardrobeList", page, {0, -440}, {1000, 860}, kRowHeight);

  const Stage stage = BuildStage();
  // The page opens on the avatar's picture, the first of the two textures.
  preview.renderTexture = stage.textures[0];

  auto& manager = SceneKit::Group("WardrobeManager", &page).AddComponent<game::WardrobeManager>();
  // Taken over in the order of BuildStage, which is what gives each bone its index.
  for (engine::Transform* bone : stage.bones) manager.BonesHierarchy.emplace_back(bone);
  manager.contentParent = list.content;
  manager.wardrobeItemPrefab = RowTemplate();
  manager.allItems = engine::AssetDatabase::Main().All<game::WardrobeItemSO>();
  manager.ObjectParent = stage.objectParent;
  manager.previewImage = preview;
  // The local Stage ends with this function, so the manager is given both textures, in the same
  // order: avatar, then object view.
  manager._renderTextures = stage.textures;
  return group.gameObject();
}

}  // namespace scenes
