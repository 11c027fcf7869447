// Runs the routines (Routine coroutines) that components own, across frames.
//
// Start runs a routine at once up to its first wait and records it. Each
// frame, the routines step (ResumeDue) resumes, in the order they were
// started, every routine whose wait is over: the next frame, scaled or
// unscaled seconds, a condition checked once per frame, a task that finished
// in an earlier frame; the end-of-frame step (ResumeEndOfFrame) resumes those
// that wait for the frame's end. A routine started during a step waits for
// the next one.
//
// A routine belongs to its owner: it ends, without resuming again, when the
// owner's object is destroyed or deactivated, or when it is stopped (a stop
// from inside the routine takes effect at its next wait). An exception
// thrown by a routine ends it and is logged. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // An empty handle, and an error in the log, when the routine is empty or
  // the owner cannot run routines (inactive, destroyed or being destroyed).
  RoutineHandle Start(Component& owner, Routine routine);
  // Unknown, finished and empty handles are ignored.
  void Stop(const RoutineHandle& handle);
  void StopAllOf(const Component* owner);
  int RunningCount() const;

  // The frame's two routine steps.
  void ResumeDue();
  void ResumeEndOfFrame();

  // Frees every routine without resuming any: the engine's teardown, before
  // the objects the routines may refer to go.
  void Clear() { routines_.clear(); }

 private:
  void Resume(detail::RoutineEntry& entry);
  void Stop(detail::RoutineEntry& entry);
  bool WaitIsOver(const detail::RoutineEntry& entry) const;
  void DropFinished();

  // In the order they were started; finished ones are dropped after each step.
  std::vector<std::shared_ptr<detail::RoutineEntry>> routines_;
  // Routines that went on to wait for the end of a frame since the last
  // end-of-frame step (some may have been stopped since): with none, that
  // step has nothing to look at.
  size_t end_of_frame_waits_ = 0;
};

}  // namespace engine
