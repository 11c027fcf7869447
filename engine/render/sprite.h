// A region of a texture drawn as an image: the rect in texture pixels (y up
// from the texture's bottom), a pivot normalised to the rect (0.5, 0.5 the
// centre) and a name. The rect always lies inside the texture.
#pragma once

#include <memory>
#include <string>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/texture2d.h"

namespace engine {

class Sprite {
 public:
  // The rect is clipped to the texture; nullptr without a texture or when
  // nothing of the rect is left.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                        const Vector2& pivot = Vector2(0.5f, 0.5f),
                                        std::string name = {});
  // The whole texture, pivot in the centre, named after the texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }
  std::string name;
  // The rect in texture coordinates, [0, 1] on both axes.
  Rect uvRect() const;

 private:
  Sprite() = default;
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
};

}  // namespace engine
