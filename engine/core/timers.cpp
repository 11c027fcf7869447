#include "engine/core/timers.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Fixed steps of a float dt rarely sum to a span exactly; a call this close
// to its time is due, so it never waits a frame for rounding.
constexpr double kDueTolerance = 1e-9;

struct Pending {
  double due;
  std::function<void()> call;
};

std::vector<Pending>& Queue() {
  static std::vector<Pending> queue;
  static const bool registered = [] {
    ProcessState::Register("engine::Timers", [] { queue.clear(); });
    return true;
  }();
  (void)registered;
  return queue;
}

}  // namespace

void Timers::After(double seconds, std::function<void()> call) {
  Queue().push_back({Time::unscaledTime() + seconds, std::move(call)});
}

void Timers::RunDue() {
  auto& queue = Queue();
  if (queue.empty()) return;
  const double now = Time::unscaledTime();
  std::vector<std::function<void()>> due;
  std::erase_if(queue, [&](Pending& p) {
    if (p.due > now + kDueTolerance) return false;
    due.push_back(std::move(p.call));
    return true;
  });
  for (auto& call : due) {
    try {
      call();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in a timer: ") + e.what());
    } catch (...) {
      Debug::LogError("Exception in a timer");
    }
  }
}

}  // namespace engine
