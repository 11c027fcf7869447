// How a renderer colours what it draws: a flat colour (straight alpha) and a
// name. Materials are shared by std::shared_ptr between the renderers that
// use them; a renderer's own materials are copies (see MeshRenderer).
#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"

namespace engine {

class Material {
 public:
  explicit Material(Color color_ = Color::white, std::string name_ = {})
      : name(std::move(name_)), color(color_) {}

  static std::shared_ptr<Material> Create(Color color = Color::white, std::string name = {}) {
    return std::make_shared<Material>(color, std::move(name));
  }

  std::string name;
  Color color;
};

}  // namespace engine
