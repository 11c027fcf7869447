/*
 * Keeps typed parameters in one map and reaches them through two lookups. Setters go through Find,
 * which logs a warning for a missing name or a wrong type; getters go through Peek, which stays
 * silent. Both give a pointer into the map or null, so a value is touched only when name and type
 * both match. A parameter has to be added before a setter can affect it.
 */
#include "engine/render/animator.h"

#include "engine/core/log.h"

namespace engine {

void Animator::AddParameter(const std::string& name, AnimatorParameterType type) {
  // Assigning a fresh Parameter means that adding an existing name again replaces its type and
  // clears its value and trigger count.
  parameters_[name] = Parameter{type};
}

bool Animator::HasParameter(const std::string& name) const {
  return parameters_.contains(name);
}

Animator::Parameter* Animator::Find(const std::string& name, AnimatorParameterType type,
                                    const char* what) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    Debug::LogWarning("Animator on '" + this->name() + "': no parameter named '" + name + "'");
    return nullptr;
  }
  if (it->second.type != type) {
    Debug::LogWarning("Animator on '" + this->name() + "': parameter '" + name + "' is not a " +
                      what);
    return nullptr;
  }
  return &it->second;
}

const Animator::Parameter* Animator::Peek(const std::string& name,
                                          AnimatorParameterType type) const {
  auto it = parameters_.find(name);
  // Both conditions are tested before the address is taken, so a type mismatch reads like an
  // undeclared name.
  return it != parameters_.end() && it->second.type == type ? &it->second : nullptr;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (auto* p = Find(name, AnimatorParameterType::Float, "float")) p->f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (auto* p = Find(name, AnimatorParameterType::Int, "int")) p->i = value;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (auto* p = Find(name, AnimatorParameterType::Bool, "bool")) p->b = value;
}
void Animator::SetTrigger(const std::string& name) {
  if (auto* p = Find(name, AnimatorParameterType::Trigger, "trigger")) {
    p->b = true;
    // Counts even when the trigger is already set, and ResetTrigger leaves the count alone: two
    // sets and one reset end with b false and count 2.
    ++p->count;
  }
}
void Animator::ResetTrigger(const std::string& name) {
  if (auto* p = Find(name, AnimatorParameterType::Trigger, "trigger")) p->b = false;
}

float Animator::GetFloat(const std::string& name) const {
  const auto* p = Peek(name, AnimatorParameterType::Float);
  return p ? p->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
  const auto* p = Peek(name, AnimatorParameterType::Int);
  return p ? p->i : 0;
}
bool Animator::GetBool(const std::string& name) const {
  const auto* p = Peek(name, AnimatorParameterType::Bool);
  return p && p->b;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  const auto* p = Peek(name, AnimatorParameterType::Trigger);
  return p && p->b;
}
int Animator::TriggerCount(const std::string& name) const {
  const auto* p = Peek(name, AnimatorParameterType::Trigger);
  return p ? p->count : 0;
}

}  // namespace engine
