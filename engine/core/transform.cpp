/*
 * Computes world values on demand by walking parent_ up to the root, so nothing is cached and a
 * change to an ancestor shows at once in its descendants. The world setters convert their input
 * through the parent and store only local values. Each link is held twice, as parent_ in the child
 * and as an entry in the parent's children_, and SetParent and DetachFromParent keep the two sides
 * in step.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/matrix4x4.h"

namespace engine {

namespace {
// Each ancestor's matrix is multiplied on the left, so a point goes through the transform's own
// matrix first and the root's last.
Matrix4x4 LocalToWorld(const Transform& t) {
  Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  for (const Transform* p = t.parent(); p; p = p->parent())
    m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}
}  // namespace

Vector3 Transform::localEulerAngles() const { return local_rotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& d) { local_rotation_ = Quaternion::Euler(d); }

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(const Vector3& world) {
  local_position_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  Quaternion q = local_rotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->local_rotation_ * q;
  return q;
}

// Solves parent * local = world for local, which is why the inverse stands on the left.
void Transform::SetRotation(const Quaternion& world) {
  local_rotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quaternion::Euler(d)); }

// Multiplies component by component and ignores the rotations in between, so under a rotated,
// unevenly scaled parent it only approximates the scale in LocalToWorld.
Vector3 Transform::lossyScale() const {
  Vector3 s = local_scale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->local_scale_);
  return s;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward; }
Vector3 Transform::right() const { return rotation() * Vector3::right; }
Vector3 Transform::up() const { return rotation() * Vector3::up; }

Vector3 Transform::TransformPoint(const Vector3& local) const { return LocalToWorld(*this).MultiplyPoint3x4(local); }
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return LocalToWorld(*this).inverse().MultiplyPoint3x4(world);
}
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return Quaternion::Inverse(rotation()) * world;
}

// A local delta is rotated but not scaled, so its length stays in world units even under a scaled
// parent.
void Transform::Translate(const Vector3& delta, bool world_space) {
  SetPosition(position() + (world_space ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& euler, bool world_space) {
  Quaternion q = Quaternion::Euler(euler);
  // On the left q turns about the world axes; on the right it turns about the transform's own
  // axes, which needs no parent.
  if (world_space)
    SetRotation(q * rotation());
  else
    local_rotation_ = local_rotation_ * q;
}

void Transform::LookAt(const Vector3& target, const Vector3& world_up) {
  SetRotation(Quaternion::LookRotation(target - position(), world_up));
}

// Local values are left alone, so the world pose may shift; SetParent restores it where asked.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = *parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  // Meeting this on the way up from the new parent means a cycle, which would make the parent_
  // loops in this class endless.
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) {
      Debug::LogError("SetParent: '" + name() + "' can't become a child of itself or of its own child");
      return;
    }
  }
  // Read before the link changes, because these values are computed through the old parent.
  Vector3 p = position();
  Quaternion q = rotation();
  Vector3 s = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_->push_back(this);
  if (world_position_stays) {
    SetPosition(p);
    SetRotation(q);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
    // World scale 6 under a parent scale of 2 gives local 3. A zero parent scale can't be divided
    // out, so the world value is stored as it is.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    local_scale_ = Vector3(div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z));
  }
  if (Engine::HasCurrent()) Engine::Current().Objects().OnParentChanged(gameObject());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("Transform child out of bounds: index " + std::to_string(index) + " of '" + name() + "' with " +
                    std::to_string(childCount()) + " children");
    return nullptr;
  }
  return (*children_)[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto roots = gameObject().scene().GetRootGameObjects();
    for (size_t i = 0; i < roots.size(); ++i)
      if (&roots[i]->transform() == this) return static_cast<int>(i);
    // Also the answer when the scene's root list doesn't hold this transform.
    return 0;
  }
  auto& siblings = *parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = *parent_->children_;
  // Removal comes before the clamp, so index counts places in the list without this child: in A,
  // B, C, moving A to 2 gives B, C, A.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // The size is one too many once this child is removed, and the clamp brings it back: with 3
  // siblings, 3 becomes 2.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_->size()));
}

Transform* Transform::Find(const std::string& path) const {
  GameObject* found = gameObject().FindChild(path);
  return found ? &found->transform() : nullptr;
}

// The walk starts at this, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
