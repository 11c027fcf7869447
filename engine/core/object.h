// The base of everything the engine owns: game objects and components.
// Each object has a Life shared with the handles that refer to it, and an
// instance id unique in the run. Copies (for Instantiate) get a new Life.
#pragma once

#include <memory>

#include "engine/core/life.h"

namespace engine {

class Object {
 public:
  virtual ~Object();

  LifeToken GetLife() const { return life_; }
  // False once the object is destroyed (at the end of its Destroy frame).
  bool IsAlive() const { return life_->alive; }
  int GetInstanceID() const { return id_; }

 protected:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) { return *this; }

 private:
  friend class ObjectLifecycle;
  friend class GameObject;
  void MarkDead() { life_->alive = false; }

  std::shared_ptr<Life> life_;
  int id_;
};

}  // namespace engine
