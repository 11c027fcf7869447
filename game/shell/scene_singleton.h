// The per-scene singletons' rule, "first copy wins": the first live copy of
// a manager in the loaded scenes becomes its Instance, and a later copy
// destroys its own object. A destroyed copy counts as none (its Ref reads
// empty), so the next scene's first copy takes over. The Instance is
// class-level state, reset between tests.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/process_state.h"
#include "engine/core/ref.h"

namespace game {

class SceneSingleton {
 public:
  // Called from `self`'s Awake: true when `self` is now `instance`; false
  // when another copy already is, and then `self`'s object is on its way
  // out. `name` names the reset of `instance`.
  template <class T>
  static bool Claim(engine::Ref<T>& instance, T& self, const char* name) {
    engine::ProcessState::Register(name, [&instance] { instance.Reset(); });
    if (instance && instance.get() != &self) {
      engine::Destroy(self.gameObject());
      return false;
    }
    instance = &self;
    return true;
  }
};

}  // namespace game
