// Class-level state that lives for the whole run (an identity, a shared
// count, a flag) registers its reset here, under the C++ qualified name of
// the class that keeps it ("engine::Physics", "game::Database"). Only test
// fixtures call ResetAll, between tests; the program never does. Resets run
// in reverse order of registration, so state that was set up on top of
// other state goes before what it stands on. Thread-safe.
#pragma once

#include <functional>
#include <string>

namespace engine {

class ProcessState {
 public:
  // Registering the same name again replaces its reset and keeps its place.
  // A name that is not a qualified C++ name ("space::Class") is a
  // programmer error: std::invalid_argument.
  static void Register(const std::string& name, std::function<void()> reset);
  static void ResetAll();
};

}  // namespace engine
