// Draws a sprite as a flat picture in the world, tinted by `color`: a quad
// in the object's x-y plane (its size is the sprite's rect in pixels divided
// by `pixelsPerUnit`, placed by the sprite's pivot), or, with `billboard`,
// a quad that always faces the camera that draws it, sized by the object's
// scale. Sprites and lines draw after the meshes, by sorting order and then
// farthest first, tested against the depth of what is already drawn. A
// sprite that reaches behind the camera's near plane is not drawn.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white;
  float pixelsPerUnit = 100;
  bool billboard = false;
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;
};

}  // namespace engine
