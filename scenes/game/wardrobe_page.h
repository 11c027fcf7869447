// The game scene's wardrobe page: a preview of the avatar (or of one item
// in the object view) over the list of the player's unlocked items, one
// row per item with its icon, its name and one button. The pictures come
// from the wardrobe's own little world, far below the map: the avatar with
// its five attachment points and the object view's model parent, drawn by
// two cameras that see only that world into the two render textures that
// the preview shows.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

namespace scenes {

// Where the wardrobe's world stands: out of the map camera's reach and
// apart from the mini-games' table.
inline constexpr engine::Vector3 kWardrobeOrigin{0, -20000, 0};
inline constexpr const char* kWardrobeLayerName = "WardrobePreview";

// "WARDROBE PAGE", stretched over `parent` (a page area of a canvas), with a
// canvas group for the page navigator. Children: "Title", the preview
// "WardrobePreview" (a raw image), the list "WardrobeList" (rows go under
// "WardrobeList/Content", each named after its item's content id, with its
// button "<id>/EquipButton") and the object "WardrobeManager" with every
// wardrobe item of the content, in content order. The world "WardrobeStage"
// ("Avatar" with "HatBone", "EyesBone", "NeckBone", "BackBone" and
// "WristBone"; "ObjectParent" with its DragRotate; "AvatarCamera" and
// "ObjectCamera") is made at the root of the scene. The row template
// ("WardrobeRow") is kept outside the scene.
engine::GameObject& BuildWardrobePage(engine::Transform& parent);

}  // namespace scenes
