// An animator's parameters without a state machine: named float, int, bool
// and trigger parameters that the game sets and that tests (and the game)
// read back. Parameters are declared first (as a controller would); setting
// an undeclared name, or one of another type, logs a warning and changes
// nothing. A trigger stays set until reset, and every SetTrigger is counted.
// Play(state) records the state asked for.
#pragma once

#include <map>
#include <string>

#include "engine/core/component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

class Animator : public Component {
 public:
  float speed = 1;

  void AddParameter(const std::string& name, AnimatorParameterType type);
  bool HasParameter(const std::string& name) const;

  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // Undeclared names read as zero / false.
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  bool IsTriggerSet(const std::string& name) const;
  int TriggerCount(const std::string& name) const;

  void Play(const std::string& stateName) { state_ = stateName; }
  const std::string& currentState() const { return state_; }

 private:
  struct Parameter {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
    int count = 0;
  };
  Parameter* Find(const std::string& name, AnimatorParameterType type, const char* what);
  const Parameter* Peek(const std::string& name, AnimatorParameterType type) const;

  std::map<std::string, Parameter> parameters_;
  std::string state_;
};

}  // namespace engine
