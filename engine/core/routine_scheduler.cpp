/*
 * Drives each started routine through one shared entry: Start takes over the coroutine frame and
 * runs it, Resume continues the leaf and then handles the state it came back in, and the two step
 * methods pick the entries that are due. Ending a routine sets finished and frees its frame, while
 * the entry stays listed until DropFinished at the end of a step, so loops by index stay valid
 * when routines start or stop others.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) {
    Debug::LogError("StartCoroutine was given an empty routine");
    return {};
  }
  GameObject& object = owner.gameObject();
  if (!owner.IsAlive() || owner.IsPendingDestroy() || object.IsPendingDestroy() ||
      !object.activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + object.name() +
                    "' is inactive");
    return {};
  }
  auto entry = std::make_shared<detail::RoutineEntry>();
  entry->root = routine.Release();
  entry->leaf = entry->root;
  // Nested routines copy this pointer from the routine that awaits them, so it has to be set
  // before the first resume.
  entry->root.promise().entry = entry.get();
  entry->owner = &owner;
  entry->owner_life = owner.GetLife();
  // Listed before it first runs, so StopAllOf called from inside the routine already finds it.
  routines_.push_back(entry);
  Resume(*entry);
  return RoutineHandle(entry);
}

void RoutineScheduler::Resume(detail::RoutineEntry& entry) {
  entry.running = true;
  // The old wait goes first: the coroutine writes its next one during resume(), and clearing
  // afterwards would lose that.
  entry.wait.kind = RoutineWait::Kind::None;
  entry.wait.predicate = nullptr;
  entry.wait.task_done.reset();
  entry.leaf.resume();
  entry.running = false;
  if (entry.wait.kind == RoutineWait::Kind::EndOfFrame) ++end_of_frame_waits_;
  if (entry.root.done()) {
    entry.finished = true;
    if (auto ex = entry.root.promise().exception) {
      Component* owner = IsAlive(entry.owner_life) ? entry.owner : nullptr;
      Engine::Guard("a routine", owner, [ex] { std::rethrow_exception(ex); });
    }
  }
  // A stop asked for while the routine ran is carried out here, now that the chain is suspended
  // and can be destroyed.
  if (entry.finished || entry.stop_requested) {
    entry.finished = true;
    if (entry.root) {
      entry.root.destroy();
      entry.root = {};
    }
  }
}

bool RoutineScheduler::WaitIsOver(const detail::RoutineEntry& entry) const {
  const RoutineWait& w = entry.wait;
  long frame = Time::frameCount();
  switch (w.kind) {
    case RoutineWait::Kind::Frame:
      return frame > w.frame;
    case RoutineWait::Kind::Seconds:
      // A clock up to a millionth of a second short of until counts as there, so rounding does not
      // cost another frame.
      return frame > w.frame && Time::time() + 1e-6 >= w.until;
    case RoutineWait::Kind::Realtime:
      return frame > w.frame && Time::unscaledTime() + 1e-6 >= w.until;
    case RoutineWait::Kind::Until:
    case RoutineWait::Kind::While: {
      if (frame <= w.frame) return false;
      bool value = false;
      Engine::Guard("a routine's wait condition", IsAlive(entry.owner_life) ? entry.owner : nullptr,
                    [&] { value = w.predicate(); });
      return w.kind == RoutineWait::Kind::Until ? value : !value;
    }
    case RoutineWait::Kind::Task:
      // Never in the frame of the await, even when the queue ran after it.
      return frame > w.frame && w.task_done && *w.task_done;
    // ResumeEndOfFrame picks these by kind; the routines step has to leave them alone.
    case RoutineWait::Kind::EndOfFrame:
    case RoutineWait::Kind::None:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeDue() {
  // Entries stay in the list until DropFinished, so a raw pointer to one
  // outlives any routine started (and appended) while it runs.
  const size_t count = routines_.size();
  // With three entries at the start, a fourth added by the second gets index 3 and is first looked
  // at in the next step.
  for (size_t i = 0; i < count; ++i) {
    detail::RoutineEntry& entry = *routines_[i];
    if (entry.finished) continue;
    if (!IsAlive(entry.owner_life) || !entry.owner->gameObject().activeInHierarchy()) {
      Stop(entry);
      continue;
    }
    // A wait condition may itself end the routine (stop, deactivate, destroy).
    if (WaitIsOver(entry) && !entry.finished) Resume(entry);
  }
  DropFinished();
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (end_of_frame_waits_ == 0) return;
  // Routines that wait for the end of a frame again from here wait for the
  // next one, and count for it.
  end_of_frame_waits_ = 0;
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    detail::RoutineEntry& entry = *routines_[i];
    if (!entry.finished && entry.wait.kind == RoutineWait::Kind::EndOfFrame) Resume(entry);
  }
  DropFinished();
}

void RoutineScheduler::DropFinished() {
  std::erase_if(routines_, [](const auto& e) { return e->finished; });
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto entry = handle.entry_.lock()) Stop(*entry);
}

// A running coroutine cannot be destroyed from within, so that case only leaves a request for
// Resume.
void RoutineScheduler::Stop(detail::RoutineEntry& entry) {
  if (entry.finished) return;
  if (entry.running) {
    entry.stop_requested = true;
    return;
  }
  entry.finished = true;
  if (entry.root) {
    // root is emptied before the frame goes, so destructors of the routine's locals that reach
    // this entry find it already ended.
    auto root = entry.root;
    entry.root = {};
    root.destroy();
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& entry : routines_)
    if (entry->owner == owner && !entry->finished) Stop(*entry);
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                        [](const auto& e) { return !e->finished; }));
}

}  // namespace engine
