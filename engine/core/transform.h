// Position, rotation and scale of a GameObject, and its place in the
// hierarchy. Local values are stored; world values are computed through the
// parents. A child's order among its siblings is its sibling index.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override = default;

  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(const Vector3& p) { local_position_ = p; }
  Quaternion localRotation() const { return local_rotation_; }
  void SetLocalRotation(const Quaternion& q) { local_rotation_ = q; }
  Vector3 localScale() const { return local_scale_; }
  void SetLocalScale(const Vector3& s) { local_scale_ = s; }
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  void Translate(const Vector3& delta, bool world_space = false);
  void Rotate(const Vector3& euler_degrees, bool world_space = false);
  void LookAt(const Vector3& world_target, const Vector3& world_up = Vector3::up);

  Transform* parent() const { return parent_; }
  // Moves this transform under parent (nullptr: to the scene root). With
  // world_position_stays the world position, rotation and scale are kept.
  // A parent in another scene moves the whole subtree into that scene.
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_->size()); }
  Transform* GetChild(int index) const;  // nullptr (and an error log) when out of range
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& other) const;

 private:
  friend class ObjectLifecycle;
  friend class Instantiator;
  friend class GameObject;
  void DetachFromParent();

  Vector3 local_position_;
  Quaternion local_rotation_ = Quaternion::identity;
  Vector3 local_scale_ = Vector3(1, 1, 1);
  // The place in the hierarchy: Instantiate gives a copy its own.
  NotCopied<Transform*> parent_;
  NotCopied<std::vector<Transform*>> children_;
};

}  // namespace engine
