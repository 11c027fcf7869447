// Routines: C++20 coroutines that a component runs across frames.
//
//   Routine Blink() { while (true) { co_await WaitForSeconds(0.5f); ... } }
//   StartCoroutine(Blink());
//
// Calling a routine function only creates it; StartCoroutine runs it at once
// up to its first wait. Waits (each resumes in the routines step of a frame,
// never before the next frame, except EndOfFrame):
//   co_await NextFrame();                 the next frame
//   co_await WaitForSeconds(s);           s seconds of scaled time later
//   co_await WaitForSecondsRealtime(s);   s seconds of unscaled time later
//   co_await WaitUntil(pred);             the first frame pred() is true
//   co_await WaitWhile(pred);             the first frame pred() is false
//   co_await EndOfFrame();                the end-of-frame step of this frame
//   co_await OtherRoutine();              runs it to its end (nested)
//   co_await task;                        the frame after the task finished;
//                                         yields the finished task
// A routine acting on other objects checks their Refs after every wait.
//
// Compiler caution (GCC 12): temporaries inside a co_await expression are
// destroyed twice. A condition lambda that captures anything with a
// destructor (a Ref, a Task, a shared_ptr, a string) must be named before
// the co_await:
//   auto loaded = [task] { return task.IsCompleted(); };
//   co_await WaitUntil(loaded);
// Captures by reference, of `this`, or of plain numbers are safe inline.
// A co_await inside an if or while condition is miscompiled (the program
// stops on an illegal instruction): await into a named local first.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/life.h"
#include "engine/core/task.h"

namespace engine {

class Component;

namespace detail {
struct RoutineEntry;
}

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

// What the innermost routine of a running chain is waiting for.
struct RoutineWait {
  enum class Kind { None, Frame, Seconds, Realtime, Until, While, EndOfFrame, Task };
  Kind kind = Kind::None;
  long frame = 0;       // frame in which the wait began
  double until = 0;     // Seconds / Realtime
  std::function<bool()> predicate;
  std::shared_ptr<bool> task_done;  // set on the main thread when the task finished
};

class Routine {
 public:
  struct promise_type {
    detail::RoutineEntry* entry = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    struct WaitAwaiter {
      promise_type* promise;
      RoutineWait wait;
      bool await_ready() { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h);
      void await_resume() {}
    };
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);

    template <class T>
    struct TaskAwaiter {
      WaitAwaiter inner;
      Task<T> task;
      bool await_ready() { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) { inner.await_suspend(h); }
      Task<T> await_resume() { return task; }
    };
    template <class T>
    TaskAwaiter<T> await_transform(Task<T> task) {
      RoutineWait wait;
      wait.kind = RoutineWait::Kind::Task;
      wait.task_done = std::make_shared<bool>(false);
      auto flag = wait.task_done;
      task.ContinueWithOnMainThread([flag](const Task<T>&) { *flag = true; });
      return TaskAwaiter<T>{WaitAwaiter{this, std::move(wait)}, std::move(task)};
    }

    struct NestedAwaiter {
      std::coroutine_handle<promise_type> child;
      explicit NestedAwaiter(std::coroutine_handle<promise_type> c) : child(c) {}
      NestedAwaiter(const NestedAwaiter&) = delete;
      ~NestedAwaiter();
      bool await_ready() { return !child; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h);
      void await_resume();
    };
    NestedAwaiter await_transform(Routine&& child);
    NestedAwaiter await_transform(Routine& child) { return await_transform(std::move(child)); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  friend class RoutineScheduler;
  friend struct promise_type::NestedAwaiter;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

  std::coroutine_handle<promise_type> handle_;
};

// A started routine, for StopCoroutine. Empty when the start failed.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return !entry_.expired(); }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> e) : entry_(std::move(e)) {}
  std::weak_ptr<detail::RoutineEntry> entry_;
};

namespace detail {

// The scheduler's record of one started routine chain.
struct RoutineEntry {
  std::coroutine_handle<Routine::promise_type> root;
  std::coroutine_handle<Routine::promise_type> leaf;
  RoutineWait wait;
  Component* owner = nullptr;
  LifeToken owner_life;
  bool running = false;
  bool stop_requested = false;
  bool finished = false;
  ~RoutineEntry();
};

}  // namespace detail
}  // namespace engine
