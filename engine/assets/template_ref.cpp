/*
 * Looks the key up anew on each call and caches nothing.
 */
#include "engine/assets/template_ref.h"

#include "engine/core/template_registry.h"

namespace engine {

GameObject* TemplateRef::Get() const {
  return key_.empty() ? nullptr : TemplateRegistry::Get(key_);
}

}  // namespace engine
