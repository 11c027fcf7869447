// Draws a polyline through its positions (world space by default, else the
// object's local space), with a width in world units and a colour that run
// from the start values to the end values along the line's length, each
// multiplied by the material's colour. Fewer than two positions draw nothing.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"

namespace engine {

class LineRenderer : public Component {
 public:
  Color startColor = Color::white;
  Color endColor = Color::white;
  float startWidth = 1;
  float endWidth = 1;
  bool useWorldSpace = true;
  std::shared_ptr<Material> material;
  int sortingOrder = 0;  // among lines and sprites: higher draws later

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New positions are at the origin; fewer drops the last ones.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (an error logged).
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::span<const Vector3> positions);
  const std::vector<Vector3>& positions() const { return positions_; }

  // Colour and width at a fraction (0 to 1) of the line's length.
  Color ColorAt(float fraction) const;
  float WidthAt(float fraction) const;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
