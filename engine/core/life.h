// The liveness of an engine object, shared by everything that refers to it.
// An object's Life reads dead once the object is destroyed (at the end of the
// frame of a Destroy); Ref<T>, routines, async methods and bound tweens check
// it instead of keeping raw pointers alive.
#pragma once

#include <memory>

namespace engine {

struct Life {
  bool alive = true;
};

using LifeToken = std::shared_ptr<const Life>;

inline bool IsAlive(const LifeToken& token) { return token && token->alive; }

}  // namespace engine
