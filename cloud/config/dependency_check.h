// The cloud client's start-up check: are the services' dependencies present
// and usable? On this machine they always are, so the check answers
// Available; tests make it answer another status to drive the game's
// failure path. The task completes at once; callers continue on the main
// thread as they would after a real check.
#pragma once

#include <string_view>

#include "engine/core/task.h"

namespace cloud {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

class DependencyCheck {
 public:
  static engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();
  // Tests: every later check answers status (until the process state reset).
  static void AnswerForTests(DependencyStatus status);
  static std::string_view Name(DependencyStatus status);
};

}  // namespace cloud
