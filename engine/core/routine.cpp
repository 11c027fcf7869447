/*
 * Passes control and waits between a chain of coroutines and its RoutineEntry. Awaiting a wait
 * type builds a RoutineWait, which await_suspend stores in the entry with the suspended frame as
 * leaf, so the scheduler can resume the innermost routine directly. Awaiting another routine links
 * it to its parent and switches straight to it; at its end, control goes back the same way.
 */
#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace engine {

using Promise = Routine::promise_type;

std::coroutine_handle<> Promise::FinalAwaiter::await_suspend(std::coroutine_handle<Promise> h) noexcept {
  Promise& p = h.promise();
  if (p.parent) {
    // A nested routine hands control straight back to the one awaiting it.
    p.entry->leaf = std::coroutine_handle<Promise>::from_address(p.parent.address());
    return p.parent;
  }
  // A root has no parent: resume() returns to the scheduler, with the frame still suspended at its
  // end so that done() and the exception can be read.
  return std::noop_coroutine();
}

void Promise::WaitAwaiter::await_suspend(std::coroutine_handle<Promise> h) {
  // Stamped at suspension, so the scheduler can refuse to resume in this same frame.
  wait.frame = Time::frameCount();
  promise->entry->wait = std::move(wait);
  promise->entry->leaf = h;
}

Promise::WaitAwaiter Promise::await_transform(NextFrame) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Frame;
  return {this, std::move(w)};
}

Promise::WaitAwaiter Promise::await_transform(EndOfFrame) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  return {this, std::move(w)};
}

Promise::WaitAwaiter Promise::await_transform(WaitForSeconds s) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.until = Time::time() + s.seconds;
  return {this, std::move(w)};
}

Promise::WaitAwaiter Promise::await_transform(WaitForSecondsRealtime s) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Realtime;
  w.until = Time::unscaledTime() + s.seconds;
  return {this, std::move(w)};
}

Promise::WaitAwaiter Promise::await_transform(WaitUntil u) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = std::move(u.predicate);
  return {this, std::move(w)};
}

Promise::WaitAwaiter Promise::await_transform(WaitWhile u) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::While;
  w.predicate = std::move(u.predicate);
  return {this, std::move(w)};
}

Promise::NestedAwaiter Promise::await_transform(Routine&& child) { return NestedAwaiter{child.Release()}; }

std::coroutine_handle<> Promise::NestedAwaiter::await_suspend(std::coroutine_handle<Promise> h) {
  Promise& child_promise = child.promise();
  child_promise.entry = h.promise().entry;
  child_promise.parent = h;
  child_promise.entry->leaf = child;
  return child;
}

// An exception that ended the child surfaces in the parent at its co_await, where it can be
// caught.
void Promise::NestedAwaiter::await_resume() {
  if (child && child.promise().exception) {
    auto ex = child.promise().exception;
    child.promise().exception = nullptr;
    std::rethrow_exception(ex);
  }
}

// The awaiter lives in the parent's frame and owns the child's, so destroying the root frees the
// whole chain.
Promise::NestedAwaiter::~NestedAwaiter() {
  if (child) child.destroy();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
  auto e = entry_.lock();
  return e && !e->finished;
}

// Resume and Stop clear root when they destroy it, so the frame is not freed twice.
detail::RoutineEntry::~RoutineEntry() {
  if (root) root.destroy();
}

}  // namespace engine
