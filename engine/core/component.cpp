/*
 * Answers a component's identity queries from its game object and passes enable changes and
 * routines on to the current engine.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

Transform& Component::transform() const { return game_object_->transform(); }
const std::string& Component::name() const { return game_object_->name(); }
const std::string& Component::tag() const { return game_object_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return game_object_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // With no current engine only the flag changes and no lifecycle is notified.
  if (Engine::HasCurrent()) Engine::Current().Objects().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  // The pointer is tested before it is used, so a component not yet attached to an object reads as
  // inactive.
  return enabled_ && !pending_destroy_ && game_object_ && game_object_->activeInHierarchy() &&
         !game_object_->IsPendingDestroy() && !game_object_->sleeping_;
}

bool Component::ReceivesHooks() const { return IsAlive() && awoken_ && isActiveAndEnabled(); }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  auto colon = name.rfind("::");
  // For "engine::Transform" the last "::" is at index 6, so the name starts at 8 and "Transform"
  // is returned.
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  Engine::Current().Routines().Stop(handle);
}
void Component::StopAllCoroutines() {
  Engine::Current().Routines().StopAllOf(this);
}

}  // namespace engine
