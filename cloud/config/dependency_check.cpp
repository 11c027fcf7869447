/*
 * One process-wide atomic holds the answer that each check returns, so it can be set on one thread
 * and read on another. Both the check and the setter first register a reset with
 * engine::ProcessState, which puts the answer back to Available when run.
 */
#include "cloud/config/dependency_check.h"

#include <atomic>
#include <mutex>

#include "engine/core/process_state.h"

namespace cloud {
namespace {

std::atomic<DependencyStatus> g_answer{DependencyStatus::Available};

void RegisterReset() {
  static std::once_flag once;
  // Later calls find the flag set and do not register the reset again.
  std::call_once(once, [] {
    engine::ProcessState::Register("cloud::DependencyCheck",
                                   [] { g_answer = DependencyStatus::Available; });
  });
}

}  // namespace

engine::Task<DependencyStatus> DependencyCheck::CheckAndFixDependenciesAsync() {
  RegisterReset();
  return engine::Task<DependencyStatus>::FromResult(g_answer.load());
}

void DependencyCheck::AnswerForTests(DependencyStatus status) {
  RegisterReset();
  g_answer = status;
}

std::string_view DependencyCheck::Name(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators; leaving out a default label lets the compiler
  // warn about a missing case.
  return "UnavailableOther";
}

}  // namespace cloud
