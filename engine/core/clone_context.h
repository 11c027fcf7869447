// While Instantiate copies a template's components, every Ref copied is
// recorded here; afterwards the Refs that point inside the template are
// bound to the matching copies. Used by Ref<T> and the engine only.
#pragma once

#include <unordered_map>

namespace engine {

class Object;

namespace detail {

class CloneContext {
 public:
  using Rebind = void (*)(void* ref, Object* target);

  static CloneContext* Active();
  static void SetActive(CloneContext* context);

  void Record(void* ref, const Object* old_target, Rebind rebind);
  void Forget(void* ref);
  void Map(const Object* original, Object* copy);
  // Binds every recorded Ref whose target has a copy.
  void Apply();

 private:
  struct Fixup {
    const Object* old_target;
    Rebind rebind;
  };
  std::unordered_map<void*, Fixup> fixups_;
  std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace detail
}  // namespace engine
