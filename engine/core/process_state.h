// Class-level state that lives for the whole run (an identity, a shared
// count, a flag) registers its reset here. Only test fixtures call ResetAll,
// between tests; the program never does.
#pragma once

#include <functional>
#include <string>

namespace engine {

class ProcessState {
 public:
  // Registering the same name again replaces its reset.
  static void Register(const std::string& name, std::function<void()> reset);
  static void ResetAll();
};

}  // namespace engine
