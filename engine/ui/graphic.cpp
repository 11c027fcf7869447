/*
 * Gives graphics their shared behaviour: finding their rect and root canvas, filling the rect with
 * the tinted colour, and accepting a hit at any point. Awake and OnDestroy invalidate the
 * RectTransform's cached parts, so the next lookup sees the change.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/raster.h"
#include "engine/ui/canvas.h"
#include "engine/ui/parts_registration.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt) throw MissingReference("'" + name() + "' has a graphic but no RectTransform");
  return *rt;
}

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  // Climbs to the top without stopping at a match, so with nested canvases the outermost one wins.
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

void Graphic::Draw(Raster& raster, const Rect& pixels, float alpha, float) {
  const Color c = DrawColor(alpha);
  if (c.a > 0) raster.FillRect(pixels, c);
}

bool Graphic::IsRaycastLocationValid(Vector2) const {
  return true;
}

void Graphic::Awake() {
  // A missing RectTransform only warns here; rectTransform() throws for it.
  if (!dynamic_cast<RectTransform*>(&transform()))
    Debug::LogWarning(
        "'" + name() + "' has a graphic (" + TypeName() +
        ") but no RectTransform (GameObject::CreateWith<RectTransform>); it is not drawn");
  detail::InvalidateUiParts(*this);
}
void Graphic::OnDestroy() {
  detail::InvalidateUiParts(*this);
}

}  // namespace engine
