/*
 * Turns touches, the mouse and the wheel into calls on the handler interfaces. Update keeps one
 * record per held pointer in pointers_, keyed by finger id or -1 for the mouse, and takes it
 * through Press, Move and Release before erasing it. Press finds the topmost element by RaycastAll
 * and stores who takes the press and the drag; later steps address those stored objects, whatever
 * lies under the pointer by then. Colliders get their own events through ColliderEvent. One system
 * is current at a time, and the others skip their Update.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/process_state.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

Ref<EventSystem>& Current() {
  static Ref<EventSystem> current;
  static bool registered = false;
  // The reset hook is registered once, on first use, and drops the reference when the process
  // state is reset.
  if (!registered) {
    registered = true;
    ProcessState::Register("engine::EventSystem", [] { current.Reset(); });
  }
  return current;
}

// The first active, enabled component of type T on `start` or above it.
template <class T>
T* FindHandler(GameObject* start, GameObject** owner = nullptr) {
  // A null start finds nothing. The owner is written only on success, so callers set it to null
  // beforehand.
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (T* handler = dynamic_cast<T*>(c.get())) {
        if (owner) *owner = &t->gameObject();
        return handler;
      }
    }
  }
  return nullptr;
}

// Runs fn on the first taker of T from `start` up; returns its object.
template <class T>
GameObject* Execute(GameObject* start, const char* what, const std::function<void(T&)>& fn) {
  GameObject* owner = nullptr;
  T* handler = FindHandler<T>(start, &owner);
  if (!handler) return nullptr;
  // The handler interfaces do not derive from Component, so the component is reached by a cross
  // cast.
  Engine::Guard(what, dynamic_cast<Component*>(handler), [&] { fn(*handler); });
  return owner;
}

// Only on `object` itself.
template <class T>
void ExecuteOn(GameObject* object, const char* what, const std::function<void(T&)>& fn) {
  if (!object) return;
  for (const auto& c : object->components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (T* handler = dynamic_cast<T*>(c.get())) {
      Engine::Guard(what, c.get(), [&] { fn(*handler); });
      // Only the first taker on the object hears the event.
      return;
    }
  }
}

bool InsideQuad(const std::array<Vector2, 4>& q, Vector2 p) {
  // Precondition: the caller has already found p within the quad's bounds, which settles the
  // matter for an upright rectangle.
  bool axis_aligned = q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y;
  if (axis_aligned) return true;  // the bounds test already decided
  bool positive = false, negative = false;
  for (int i = 0; i < 4; ++i) {
    Vector2 a = q[i], b = q[(i + 1) % 4];
    // The sign tells which side of the edge p lies on. Inside a convex quad the signs agree,
    // whichever way the corners run; a zero, on an edge line, counts for neither. For a diamond
    // with corners one unit from the centre, (0.9, 0.9) is within the bounds but gives mixed
    // signs, so it is outside.
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) positive = true;
    if (cross < 0) negative = true;
  }
  return !(positive && negative);
}

}  // namespace

EventSystem* EventSystem::current() {
  if (EventSystem* e = Current().get(); e && e->isActiveAndEnabled()) return e;
  // The search needs a running engine; without one there is no current system.
  if (!Engine::HasCurrent()) return nullptr;
  EventSystem* found = FindFirstOfType<EventSystem>();
  Current() = found;
  return found;
}

void EventSystem::OnEnable() {
  // The system enabled last takes over.
  Current() = this;
}

void EventSystem::OnDisable() {
  if (Current().get() == this) Current().Reset();
  // Held pointers are let go as canceled: their takers still get the up and end-drag calls, but no
  // click.
  for (auto& [id, data] : pointers_) Release(data, true);
  pointers_.clear();
}

namespace {
// The canvas's hits at canvas point p, topmost first.
void HitCanvas(Canvas& canvas, Vector2 p, Vector2 screen_point, float distance,
               std::vector<RaycastResult>& out) {
  const auto& items = canvas.UpdateCanvas();
  // Items are listed in drawing order, so walking backwards meets the topmost first.
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (!item->blocksRaycasts || !item->graphic->raycastTarget) continue;
    if (!item->bounds.Contains(p)) continue;
    if (item->clipped && !item->clip.Contains(p)) continue;
    if (!InsideQuad(item->quad, p)) continue;
    const Rect local = item->rect->placedRect();
    const float scale = std::max(item->scale, 1e-6f);
    // Takes p back into the element's own unscaled coordinates. With bounds starting at 100, scale
    // 2 and a local rect starting at -50, a point at 130 becomes -50 + 30 / 2 = -35. The floor on
    // scale prevents a division by zero.
    const Vector2 at(local.x + (p.x - item->bounds.x) / scale,
                     local.y + (p.y - item->bounds.y) / scale);
    if (!item->graphic->IsRaycastLocationValid(at)) continue;
    out.push_back({&item->graphic->gameObject(), item->graphic, &canvas, screen_point, distance});
  }
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen_point) const {
  std::vector<RaycastResult> out;
  auto canvases = Canvas::ScreenCanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    HitCanvas(canvas, canvas.WorldToCanvas(Vector3(screen_point.x, screen_point.y, 0)),
              screen_point, 0, out);
  }
  // World-space canvases behind the screen ones, nearest first, where their
  // camera's ray meets their plane.
  std::vector<std::pair<float, Canvas*>> world;
  for (Canvas* c : Canvas::All()) {
    if (c->renderMode() != RenderMode::WorldSpace || !c->isRootCanvas()) continue;
    Camera* camera = c->eventCamera();
    if (!camera) continue;
    Ray ray = camera->ScreenPointToRay(screen_point);
    Vector3 normal = c->transform().forward();
    float along = Vector3::Dot(ray.direction(), normal);
    if (std::fabs(along) < 1e-6f) continue;
    // Distance along the ray to the canvas's plane. Rays almost parallel to it were dropped above,
    // and a negative value means the plane is behind the ray's start. The sign of along is not
    // tested, so a canvas can be hit from either face.
    float t = Vector3::Dot(c->transform().position() - ray.origin(), normal) / along;
    if (t < 0) continue;
    world.push_back({t, c});
  }
  std::stable_sort(world.begin(), world.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The hit point is rebuilt from the same camera's ray, since the stored distance is only valid
  // along it.
  for (const auto& [t, c] : world) {
    Camera* camera = c->eventCamera();
    Vector3 hit = camera->ScreenPointToRay(screen_point).GetPoint(t);
    HitCanvas(*c, c->WorldToCanvas(hit), screen_point, t, out);
  }
  return out;
}

GameObject* EventSystem::TopmostAt(Vector2 screen_point) const {
  auto hits = RaycastAll(screen_point);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Negative ids mean the mouse; a finger id that is not among the current touches gives false.
  if (pointerId < 0) return TopmostAt(Input::mousePosition()) != nullptr;
  for (const Touch& t : Input::touches())
    if (t.fingerId == pointerId) return TopmostAt(t.position) != nullptr;
  return false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  // Stored before any callback, so a handler that asks or changes the selection sees the new
  // state. OnDeselect may select something else, which is why OnSelect runs only if this object is
  // still the selected one.
  selected_ = object;
  if (old)
    ExecuteOn<DeselectHandler>(old, "OnDeselect", [](DeselectHandler& h) { h.OnDeselect(); });
  if (object && selected_.get() == object)
    ExecuteOn<SelectHandler>(object, "OnSelect", [](SelectHandler& h) { h.OnSelect(); });
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

GameObject* EventSystem::ColliderAt(Vector2 screen_point) const {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  auto hit = Physics::Raycast(camera->ScreenPointToRay(screen_point));
  return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

void EventSystem::ColliderEvent(PointerEventData& data, int kind) {
  GameObject* object = data.colliderPress.get();
  if (!object) return;
  // Takers are gathered before any is called, because a hook may change the object's component
  // list during the walk. Kind is 0 for down, 1 for drag and 2 for up.
  std::vector<ColliderPointerHandler*> handlers;
  for (const auto& c : object->components())
    if (c->ReceivesHooks() && c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<ColliderPointerHandler*>(c.get())) handlers.push_back(h);
  for (ColliderPointerHandler* h : handlers) {
    Engine::Guard("collider pointer event", dynamic_cast<Component*>(h), [&] {
      if (kind == 0) h->OnColliderDown(data);
      if (kind == 1) h->OnColliderDrag(data);
      if (kind == 2) h->OnColliderUp(data);
    });
  }
}

void EventSystem::Press(PointerEventData& data) {
  const auto hits = RaycastAll(data.position);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
  const auto* view = hits.empty() ? nullptr : dynamic_cast<CameraView*>(hits.front().graphic);
  // A CameraView on top passes the press on to its own scene, and also stays the interface hit for
  // the steps below.
  if (!hit || view) {
    data.colliderPress = view ? view->ColliderUnder(data.position) : ColliderAt(data.position);
    ColliderEvent(data, 0);
  }
  data.pointerCurrentRaycast = hit;
  data.rawPointerPress = hit;
  data.pressPosition = data.position;
  data.delta = Vector2();
  data.eligibleForClick = true;
  data.dragging = false;

  GameObject* selectable = nullptr;
  FindHandler<SelectHandler>(hit, &selectable);
  // A press outside the selected object clears the selection. Selecting the new object is not done
  // here.
  if (selectable != selected_.get()) SetSelectedGameObject(nullptr);

  GameObject* press = Execute<PointerDownHandler>(
      hit, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(data); });
  // An object that takes clicks but not presses is stored as well, because Release clicks only the
  // stored press object.
  if (!press) FindHandler<PointerClickHandler>(hit, &press);
  data.pointerPress = press;

  GameObject* drag = nullptr;
  FindHandler<DragHandler>(hit, &drag);
  data.pointerDrag = drag;
  if (drag)
    ExecuteOn<InitializePotentialDragHandler>(
        drag, "OnInitializePotentialDrag",
        [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  // Compares squared lengths: with a threshold of 10, a move of (6, 8) gives 100 and starts the
  // drag.
  if (drag && !data.dragging &&
      (data.position - data.pressPosition).sqrMagnitude() >=
          pixelDragThreshold * pixelDragThreshold) {
    ExecuteOn<BeginDragHandler>(drag, "OnBeginDrag",
                                [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    // Set after the call, so OnBeginDrag still sees dragging as false.
    data.dragging = true;
    // When the drag belongs to another object, such as a scrolling parent of a pressed button, the
    // pressed one gets its up call now and loses the click. If one object takes both, the click
    // stays possible.
    if (data.pointerPress.get() != drag) {
      ExecuteOn<PointerUpHandler>(data.pointerPress.get(), "OnPointerUp",
                                  [&](PointerUpHandler& h) { h.OnPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress.Reset();
      data.rawPointerPress.Reset();
    }
  }
  // The reference is read again because OnBeginDrag may have changed it. The frame that starts a
  // drag also delivers its first OnDrag.
  if (data.dragging && data.delta.sqrMagnitude() > 0 && data.pointerDrag)
    ExecuteOn<DragHandler>(data.pointerDrag.get(), "OnDrag",
                           [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, bool canceled) {
  ColliderEvent(data, 2);
  data.colliderPress.Reset();
  ExecuteOn<PointerUpHandler>(data.pointerPress.get(), "OnPointerUp",
                              [&](PointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* hit = canceled ? nullptr : TopmostAt(data.position);
  data.pointerCurrentRaycast = hit;
  GameObject* click = nullptr;
  FindHandler<PointerClickHandler>(hit, &click);
  // A click needs the taker under the release point to be the stored press object. The drag fields
  // are cleared only after the click and OnEndDrag, so those handlers can still read them.
  if (!canceled && data.eligibleForClick && click && click == data.pointerPress.get())
    ExecuteOn<PointerClickHandler>(click, "OnPointerClick",
                                   [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  if (data.dragging && data.pointerDrag)
    ExecuteOn<EndDragHandler>(data.pointerDrag.get(), "OnEndDrag",
                              [&](EndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  data.pointerDrag.Reset();
}

void EventSystem::Update() {
  if (current() != this) return;
  std::vector<int> seen;
  for (const Touch& t : Input::touches()) {
    seen.push_back(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      PointerEventData& data = pointers_[t.fingerId];
      // Starts from a blank record, so nothing remains from an earlier use of the same id.
      data = PointerEventData();
      data.pointerId = t.fingerId;
      data.position = t.position;
      Press(data);
      continue;
    }
    auto it = pointers_.find(t.fingerId);
    // A touch whose beginning was not handled here has no record and is ignored until its id
    // begins again.
    if (it == pointers_.end()) continue;
    PointerEventData& data = it->second;
    data.delta = t.position - data.position;
    data.position = t.position;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // The final movement counts before the release, so a quick swipe can still become a drag; a
      // canceled touch skips it.
      if (t.phase == TouchPhase::Ended) Move(data);
      Release(data, t.phase == TouchPhase::Canceled);
      pointers_.erase(it);
    } else {
      Move(data);
      ColliderEvent(data, 1);
    }
  }
  // Fingers that vanished without an end (input cleared) are let go.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // The mouse's record has id -1 and is not in seen, so it must be passed over.
    if (it->first >= 0 && std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
      Release(it->second, true);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }

  const Vector2 mouse = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    PointerEventData& data = pointers_[-1];
    data = PointerEventData();
    data.pointerId = -1;
    data.position = mouse;
    Press(data);
  } else if (auto it = pointers_.find(-1); it != pointers_.end()) {
    PointerEventData& data = it->second;
    data.delta = mouse - data.position;
    data.position = mouse;
    Move(data);
    // On the release frame the collider gets its up call from Release below, not another drag.
    if (!Input::GetMouseButtonUp(0)) ColliderEvent(data, 1);
  }
  // Tested apart from the press, so a button pressed and released within one frame still gets both
  // steps.
  if (Input::GetMouseButtonUp(0)) {
    if (auto it = pointers_.find(-1); it != pointers_.end()) {
      Release(it->second, false);
      pointers_.erase(it);
    }
  }
  const Vector2 scroll = Input::mouseScrollDelta();
  if (scroll.sqrMagnitude() > 0) {
    // The wheel uses a record of its own and leaves that of a held mouse button untouched.
    PointerEventData data;
    data.pointerId = -1;
    data.position = mouse;
    data.scrollDelta = scroll;
    Execute<ScrollHandler>(TopmostAt(mouse), "OnScroll",
                           [&](ScrollHandler& h) { h.OnScroll(data); });
  }
}

}  // namespace engine
