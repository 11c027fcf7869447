// Ref<T>: the only way to hold another engine object across calls. It reads
// empty once the object or component is destroyed ("a destroyed object counts
// as none"), so it can never dangle. Dereferencing an empty Ref throws
// MissingReference, which the frame loop catches and logs.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/clone_context.h"
#include "engine/core/life.h"
#include "engine/core/object.h"

namespace engine {


class MissingReference : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (ptr_) life_ = AsObject(ptr_)->GetLife();
  }
  Ref(T& object) : Ref(&object) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  Ref(const Ref& other) : ptr_(other.ptr_), life_(other.life_) { RecordForClone(); }
  Ref(Ref&& other) noexcept : ptr_(other.ptr_), life_(std::move(other.life_)) {
    other.ptr_ = nullptr;
    RecordForClone();
  }
  Ref& operator=(const Ref& other) {
    ptr_ = other.ptr_;
    life_ = other.life_;
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    ptr_ = other.ptr_;
    life_ = std::move(other.life_);
    other.ptr_ = nullptr;
    return *this;
  }
  ~Ref() {
    if (auto* context = detail::CloneContext::Active()) context->Forget(this);
  }

  // The object, or nullptr when empty or destroyed.
  T* get() const { return IsAlive(life_) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }

  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  static const Object* AsObject(const T* p) { return static_cast<const Object*>(p); }

  T& Deref() const {
    T* p = get();
    if (!p) throw MissingReference(ptr_ ? "The object of this reference has been destroyed" : "The reference is not set");
    return *p;
  }

  void RecordForClone() {
    auto* context = detail::CloneContext::Active();
    // A dead target's address may since belong to a template object.
    if (!context || !get()) return;
    context->Record(this, AsObject(ptr_), [](void* ref, Object* target) {
      auto* self = static_cast<Ref*>(ref);
      self->ptr_ = static_cast<T*>(target);
      self->life_ = target->GetLife();
    });
  }

  T* ptr_ = nullptr;
  LifeToken life_;
};

}  // namespace engine
