/*
 * Stores a line's points and works out its colour and width at a fraction of its length. Indexed
 * access is bounds-checked: a bad write logs an error, a bad read silently gives the zero vector.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  // A negative count becomes 0; cast directly to size_t it would ask for an enormous size.
  positions_.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer on '" + name() + "': position index " + std::to_string(index) +
                    " is out of range (count " + std::to_string(positionCount()) + ")");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero;
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  positions_.assign(positions.begin(), positions.end());
}

Color LineRenderer::ColorAt(float fraction) const {
  // White leaves the line's own colours unchanged when there is no material.
  const Color tint = material ? material->color : Color::white;
  const Color c = Color::Lerp(startColor, endColor, fraction);
  return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
}

float LineRenderer::WidthAt(float fraction) const {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  // Widths 1 to 3 at fraction 0.25 give 1.5.
  return startWidth + (endWidth - startWidth) * fraction;
}

}  // namespace engine
