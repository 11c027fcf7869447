/*
 * A process-wide map ties keys to Ref handles, and lookups treat a handle whose object is gone
 * like a missing key.
 */
#include "engine/core/template_registry.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

// The first call also registers Clear with ProcessState; the static initializer keeps that to one
// registration.
std::map<std::string, Ref<GameObject>>& Templates() {
  static std::map<std::string, Ref<GameObject>> templates;
  static bool registered = [] {
    ProcessState::Register("engine::TemplateRegistry", [] { TemplateRegistry::Clear(); });
    return true;
  }();
  (void)registered;
  return templates;
}

}  // namespace

void TemplateRegistry::Register(const std::string& key, GameObject& template_root) {
  Templates()[key] = Ref<GameObject>(template_root);
}

GameObject* TemplateRegistry::Get(const std::string& key) {
  auto it = Templates().find(key);
  return it == Templates().end() ? nullptr : it->second.get();
}

// A key whose template has died is built again, and Register then overwrites its stale entry. The
// builder runs only when Get finds nothing.
GameObject& TemplateRegistry::GetOrBuild(const std::string& key, const std::function<GameObject&()>& builder) {
  if (GameObject* existing = Get(key)) return *existing;
  GameObject& built = Engine::Current().Instantiation().BuildTemplate(builder);
  Register(key, built);
  return built;
}

// Keys come out in the map's sorted order; dead entries are skipped but stay stored.
std::vector<std::string> TemplateRegistry::Keys() {
  std::vector<std::string> keys;
  for (auto& [key, ref] : Templates())
    if (ref) keys.push_back(key);
  return keys;
}

void TemplateRegistry::Clear() { Templates().clear(); }

}  // namespace engine
