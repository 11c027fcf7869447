/*
 * Holds one process-wide list of colliders and the pairs that overlapped at the last step. Step
 * rebuilds the set of overlapping pairs from current transforms, compares it with the stored set,
 * stores the new one and only then sends exit and enter events. Ray casts walk the same list but
 * keep nothing between calls. Event hooks may disable or destroy colliders, which changes the
 * shared lists, so events are sent from local copies and each target is checked again before its
 * call.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {

using PairKey = std::pair<int, int>;  // instance ids, smaller first

// The collider with the smaller instance id is a, and its object is told first.
struct Contact {
  Ref<Collider> a;
  Ref<Collider> b;
};

struct World {
  std::vector<Ref<Collider>> colliders;  // registration order
  std::map<PairKey, Contact> contacts;   // pairs overlapping at the last step
  bool registered = false;
};

void ResetWorld();

// Never freed: colliders leave it from their destructors, which may run
// after static destruction has begun (an engine that outlives main).
World& TheWorld() {
  static World* world = new World;
  return *world;
}

void EnsureRegistered() {
  World& w = TheWorld();
  if (w.registered) return;
  w.registered = true;
  ProcessState::Register("engine::Physics", ResetWorld);
}

void ResetWorld() {
  World& w = TheWorld();
  w = World{};
  // The fresh World has cleared this flag; without setting it again, the next Register would add
  // the reset function a second time.
  w.registered = true;
}

// Both orders give one key: ids 9 and 4 make {4, 9} either way.
PairKey KeyOf(const Collider& a, const Collider& b) {
  const int x = a.GetInstanceID();
  const int y = b.GetInstanceID();
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

// Radius of a sphere around the shape, for a cheap rejection.
float BoundingRadius(const WorldShape& s) {
  return s.kind == WorldShape::Kind::Sphere ? s.radius : s.halfExtents.magnitude();
}

Vector3 ClosestPointOnBox(const WorldShape& box, const Vector3& p) {
  const Vector3 d = p - box.center;
  Vector3 result = box.center;
  for (int i = 0; i < 3; ++i) {
    const float h = box.halfExtents[i];
    // Clamping the offset along each box axis gives the nearest point. A point inside the box is
    // left as it is, so its distance is zero.
    const float k = std::clamp(Vector3::Dot(d, box.axes[i]), -h, h);
    result += box.axes[i] * k;
  }
  return result;
}

// Half the length of the box's shadow on axis, which must be a unit vector for this to be
// comparable with a distance.
float ProjectedRadius(const WorldShape& box, const Vector3& axis) {
  float r = 0;
  for (int i = 0; i < 3; ++i) r += box.halfExtents[i] * std::fabs(Vector3::Dot(box.axes[i], axis));
  return r;
}

// Separating-axis test of two oriented boxes; touching counts as overlap.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  const Vector3 d = b.center - a.center;
  auto separated = [&](Vector3 axis) {
    const float len = axis.magnitude();
    if (len < 1e-6f) return false;  // parallel edges: covered by the face axes
    axis = axis / len;
    return std::fabs(Vector3::Dot(d, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis);
  };
  // Face axes come first; the nine edge cross products after them catch boxes that are separated
  // only edge to edge.
  for (int i = 0; i < 3; ++i)
    if (separated(a.axes[i]) || separated(b.axes[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(Vector3::Cross(a.axes[i], b.axes[j]))) return false;
  return true;
}

// Registered colliders are active and enabled; this also leaves out those
// being destroyed, with or without their object.
bool Usable(const Ref<Collider>& ref) {
  Collider* c = ref.get();
  return c && c->isActiveAndEnabled();
}

void Notify(Collider& self, Collider& other, bool enter) {
  GameObject& object = self.gameObject();
  // A snapshot of weak handles, because a hook may add or destroy components while the loop runs.
  // The checks in the loop are repeated for each target for the same reason.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object.components()) targets.emplace_back(c.get());
  Ref<Collider> otherRef(other);
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || object.IsPendingDestroy() || !c->ReceivesHooks() || !otherRef) continue;
    if (enter)
      Engine::Guard("OnTriggerEnter", c, [&] { c->OnTriggerEnter(*otherRef); });
    else
      Engine::Guard("OnTriggerExit", c, [&] { c->OnTriggerExit(*otherRef); });
  }
}

void Tell(const Contact& contact, bool enter) {
  if (!Usable(contact.a) || !Usable(contact.b)) return;
  Notify(*contact.a, *contact.b, enter);
  // The first round of hooks may have disabled or destroyed either collider, in which case the
  // second object is not told.
  if (!Usable(contact.a) || !Usable(contact.b)) return;
  Notify(*contact.b, *contact.a, enter);
}

}  // namespace

bool Physics::Overlap(const WorldShape& a, const WorldShape& b) {
  using Kind = WorldShape::Kind;
  const float reach = BoundingRadius(a) + BoundingRadius(b);
  // The strict comparison lets touching shapes through: spheres of radius 1 and 2 with centres 3
  // apart give 9 > 9, which is false, so they overlap.
  if ((a.center - b.center).sqrMagnitude() > reach * reach) return false;
  if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) return true;  // the reach test was exact
  if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxesOverlap(a, b);
  const WorldShape& box = a.kind == Kind::Box ? a : b;
  const WorldShape& sphere = a.kind == Kind::Box ? b : a;
  return (ClosestPointOnBox(box, sphere.center) - sphere.center).sqrMagnitude() <=
         sphere.radius * sphere.radius;
}

void Physics::Register(Collider& collider) {
  EnsureRegistered();
  TheWorld().colliders.emplace_back(collider);
}

void Physics::Unregister(Collider& collider) {
  World& w = TheWorld();
  // Matched by address, and handles that have already gone null are swept out in the same pass.
  const Collider* gone = &collider;
  std::erase_if(w.colliders, [&](const Ref<Collider>& r) { return !r || r.get() == gone; });
  const int id = collider.GetInstanceID();
  // Dropping the pairs here is what ends them without an exit event, since Step no longer finds
  // them to compare.
  std::erase_if(w.contacts, [&](const auto& entry) {
    return entry.first.first == id || entry.first.second == id;
  });
}

void Physics::Step() {
  World& w = TheWorld();
  if (w.colliders.empty() && w.contacts.empty()) return;  // a world without colliders
  // live and shapes share indexes, so each world shape is computed once per step and not once per
  // pair. The raw pointers are used only before any hook runs.
  std::vector<Collider*> live;
  std::vector<WorldShape> shapes;
  for (const auto& ref : w.colliders) {
    if (!Usable(ref)) continue;
    live.push_back(ref.get());
    shapes.push_back(ref->worldShape());
  }

  std::map<PairKey, Contact> now;
  for (size_t i = 0; i < live.size(); ++i) {
    // Starting at i + 1 tests each pair once: 4 colliders make 6 pairs.
    for (size_t j = i + 1; j < live.size(); ++j) {
      Collider& a = *live[i];
      Collider& b = *live[j];
      if (!a.isTrigger && !b.isTrigger) continue;
      if (&a.gameObject() == &b.gameObject()) continue;
      if (!Overlap(shapes[i], shapes[j])) continue;
      // The older collider first, so events come in a steady order.
      Collider& first = a.GetInstanceID() < b.GetInstanceID() ? a : b;
      Collider& second = &first == &a ? b : a;
      now.emplace(KeyOf(a, b), Contact{Ref<Collider>(first), Ref<Collider>(second)});
    }
  }

  std::vector<Contact> entered;
  std::vector<Contact> exited;
  for (const auto& [key, contact] : now)
    if (!w.contacts.contains(key)) entered.push_back(contact);
  for (auto it = w.contacts.begin(); it != w.contacts.end(); ++it) {
    if (now.contains(it->first)) continue;
    // A pair whose object is being destroyed stays silent until its
    // collider leaves at the end of the frame.
    if (!Usable(it->second.a) || !Usable(it->second.b)) {
      // Carrying the pair over also means that it does not count as a new entry if both colliders
      // are usable and overlapping at the next step.
      now.insert(*it);
      continue;
    }
    exited.push_back(it->second);
  }
  // Stored before any event, so a hook that disables a collider removes its pairs from the new set
  // through Unregister.
  w.contacts = std::move(now);

  // Exits go out before enters, each group in the order of the map's keys.
  for (const auto& contact : exited) Tell(contact, false);
  for (const auto& contact : entered) Tell(contact, true);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  // Ray turns a direction that is too short into zero, and such a ray hits nothing.
  if (ray.direction().sqrMagnitude() == 0) return hits;
  for (const auto& ref : TheWorld().colliders) {
    Collider* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    const int layer = c->gameObject().layer();
    // Bit n of the mask stands for layer n. The unsigned cast makes the shift fill with zeros for
    // negative masks such as kAllLayers.
    if (!((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
    Vector3 normal;
    const auto t = c->IntersectRay(ray, &normal);
    // A hit at exactly maxDistance counts.
    if (!t || *t > maxDistance) continue;
    hits.push_back(RaycastHit{c, &c->transform(), ray.GetPoint(*t), normal, *t});
  }
  // The stable sort keeps registration order among hits at equal distance, so Raycast picks the
  // same one each time.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    return x.distance < y.distance;
  });
  return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  auto hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  auto found = Raycast(ray, maxDistance, layerMask);
  if (!found) return false;
  // hit is written only on success; after a miss it keeps its old contents.
  hit = *found;
  return true;
}

}  // namespace engine
