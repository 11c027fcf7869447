// An axis-aligned 2D rectangle from its minimum corner (x, y) and its size,
// in screen or UI units with y up. Contains takes the minimum edges as inside
// and the maximum edges as outside, so rects that tile never share a point.
#pragma once

#include "engine/math/vector2.h"

namespace engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float x_min, float y_min, float x_max, float y_max) {
    return {x_min, y_min, x_max - x_min, y_max - y_min};
  }

  float xMin() const { return width >= 0 ? x : x + width; }
  float xMax() const { return width >= 0 ? x + width : x; }
  float yMin() const { return height >= 0 ? y : y + height; }
  float yMax() const { return height >= 0 ? y + height : y; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }

  bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  // True when the interiors share some area; touching edges do not overlap.
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }

  bool operator==(const Rect&) const = default;  // exact
};

}  // namespace engine
