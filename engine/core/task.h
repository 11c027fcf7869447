// Task<T>: the result of work that finishes later, often on another thread:
// done with a value, faulted with an Error, or cancelled. A
// TaskCompletionSource<T> completes it, exactly once; later attempts are
// ignored. Every member is safe to call from any thread.
//
// Continuations: ContinueWith runs on the thread that completes the task (at
// once when it is already complete); ContinueWithOnMainThread posts to the
// main-thread queue. Both hand the continuation the finished task.
//
// A task and a Result meet in two places: ToResult() reads a finished task
// as one, and TaskCompletionSource::Complete(result) completes a task from
// one (done with its value, or faulted with its error).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/main_thread.h"
#include "engine/core/result.h"

namespace engine {

enum class TaskStatus { Pending, Completed, Faulted, Canceled };

template <class T>
class Task;
template <class T>
class TaskCompletionSource;

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct TaskState {
  mutable std::mutex mutex;
  TaskStatus status = TaskStatus::Pending;
  std::optional<Stored<T>> value;
  Error error;
  std::vector<std::function<void()>> continuations;

  // Returns false when the task was already complete.
  template <class Fill>
  bool Finish(TaskStatus final_status, Fill&& fill) {
    std::vector<std::function<void()>> run;
    {
      std::lock_guard lock(mutex);
      if (status != TaskStatus::Pending) return false;
      fill(*this);
      status = final_status;
      run.swap(continuations);
    }
    for (auto& c : run) c();
    return true;
  }

  void OnComplete(std::function<void()> fn) {
    {
      std::lock_guard lock(mutex);
      if (status == TaskStatus::Pending) {
        continuations.push_back(std::move(fn));
        return;
      }
    }
    fn();
  }
};

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

}  // namespace detail

template <class T>
class Task {
 public:
  using ValueType = T;

  // An empty task handle reads as cancelled; real tasks come from a
  // TaskCompletionSource or the factories below.
  Task() = default;

  static Task FromResult(detail::Stored<T> value) {
    TaskCompletionSource<T> source;
    source.SetResult(std::move(value));
    return source.GetTask();
  }
  static Task FromError(Error error) {
    TaskCompletionSource<T> source;
    source.SetError(std::move(error));
    return source.GetTask();
  }
  static Task FromCanceled() {
    TaskCompletionSource<T> source;
    source.SetCanceled();
    return source.GetTask();
  }

  bool Valid() const { return state_ != nullptr; }
  TaskStatus Status() const {
    if (!state_) return TaskStatus::Canceled;
    std::lock_guard lock(state_->mutex);
    return state_->status;
  }
  // Complete in any way: done, faulted or cancelled.
  bool IsCompleted() const { return Status() != TaskStatus::Pending; }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  // The value of a successful task. Reading it from a task that did not
  // succeed is a programming error and throws std::logic_error.
  const detail::Stored<T>& Result() const {
    if (!IsCompletedSuccessfully())
      throw std::logic_error("Task.Result read from a task that did not succeed");
    return *state_->value;
  }
  // The error of a faulted task; an empty Error otherwise.
  Error Exception() const {
    if (!state_) return {};
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }

  // The finished task as a Result: its value, its error, or a "cancelled"
  // error with `cancelled_message` when it was cancelled. Reading a task
  // that is still pending is a programming error (std::logic_error).
  engine::Result<T> ToResult(std::string cancelled_message = "the task was cancelled") const {
    switch (Status()) {
      case TaskStatus::Pending:
        throw std::logic_error("Task.ToResult read from a task that is still pending");
      case TaskStatus::Completed:
        if constexpr (std::is_void_v<T>)
          return Ok();
        else
          return *state_->value;
      case TaskStatus::Faulted:
        return Exception();
      case TaskStatus::Canceled:
        break;
    }
    return Error(ErrorKind::kCancelled, std::move(cancelled_message));
  }

  // fn(const Task<T>&) -> R; returns a Task<R> completed with fn's result.
  // An exception thrown by fn faults the returned task.
  template <class F>
  auto ContinueWith(F fn) const {
    using R = std::invoke_result_t<F, const Task<T>&>;
    TaskCompletionSource<R> next;
    // The continuation is kept in this task's state, so it holds the state
    // weakly: a task that never completes must still be freed. It runs only
    // from that state, which is then alive.
    std::weak_ptr<detail::TaskState<T>> weak = state_;
    auto run = [weak, fn = std::move(fn), next]() mutable {
      RunContinuation<R>(fn, Task(weak.lock()), next);
    };
    if (state_)
      state_->OnComplete(std::move(run));
    else
      run();
    return next.GetTask();
  }

  // Like ContinueWith, but fn runs on the main thread, in the frame's queue.
  template <class F>
  auto ContinueWithOnMainThread(F fn) const {
    using R = std::invoke_result_t<F, const Task<T>&>;
    TaskCompletionSource<R> next;
    std::weak_ptr<detail::TaskState<T>> weak = state_;  // as in ContinueWith
    auto post = [weak, fn = std::move(fn), next]() mutable {
      MainThread::Post([self = Task(weak.lock()), fn = std::move(fn), next]() mutable {
        RunContinuation<R>(fn, self, next);
      });
    };
    if (state_)
      state_->OnComplete(std::move(post));
    else
      post();
    return next.GetTask();
  }

  // Low-level hook used by awaiters: fn() once the task is complete.
  void OnComplete(std::function<void()> fn) const {
    if (state_)
      state_->OnComplete(std::move(fn));
    else
      fn();
  }

 private:
  friend class TaskCompletionSource<T>;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  template <class R, class F>
  static void RunContinuation(F& fn, const Task& self, TaskCompletionSource<R>& next) {
    try {
      if constexpr (std::is_void_v<R>) {
        fn(self);
        next.SetResult();
      } else {
        next.SetResult(fn(self));
      }
    } catch (const std::exception& e) {
      next.SetError(Error(ErrorKind::kInternal, e.what()));
    } catch (...) {
      next.SetError(Error(ErrorKind::kInternal, "unknown exception in a continuation"));
    }
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> GetTask() const { return Task<T>(state_); }

  template <class U = T>
  requires(!std::is_void_v<U>) bool SetResult(detail::Stored<U> value) const {
    return state_->Finish(TaskStatus::Completed,
                          [&](auto& s) { s.value.emplace(std::move(value)); });
  }
  template <class U = T>
  requires std::is_void_v<U>
  bool SetResult() const {
    return state_->Finish(TaskStatus::Completed, [](auto& s) { s.value.emplace(); });
  }
  bool SetResult(std::monostate) const requires std::is_void_v<T> { return SetResult(); }
  bool SetError(Error error) const {
    return state_->Finish(TaskStatus::Faulted, [&](auto& s) { s.error = std::move(error); });
  }
  bool SetCanceled() const {
    return state_->Finish(TaskStatus::Canceled, [](auto&) {});
  }
  // Done with the result's value, or faulted with its error.
  bool Complete(engine::Result<T> result) const {
    if (!result.ok()) return SetError(result.error());
    if constexpr (std::is_void_v<T>)
      return SetResult();
    else
      return SetResult(std::move(result).value());
  }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

// The outcome of a finished group: the first faulted task's error by
// position, else cancelled when any was cancelled, else success. Each
// continuation lives in its own task's state, so the group keeps only the
// tasks that have finished: one that never finishes is still freed.
template <class Source, class Tasks, class Done>
void JoinAll(const Tasks& tasks, const Source& source, Done done) {
  struct Join {
    std::mutex mutex;
    size_t remaining = 0;
    Tasks finished;
  };
  auto join = std::make_shared<Join>();
  join->remaining = tasks.size();
  join->finished.resize(tasks.size());
  if (tasks.empty()) {
    done(join->finished);
    return;
  }
  for (size_t i = 0; i < tasks.size(); ++i) {
    tasks[i].ContinueWith([join, i, source, done](const auto& task) {
      {
        std::lock_guard lock(join->mutex);
        join->finished[i] = task;
        if (--join->remaining != 0) return;
      }
      const Tasks& all = join->finished;
      for (const auto& each : all)
        if (each.IsFaulted()) {
          source.SetError(each.Exception());
          return;
        }
      for (const auto& each : all)
        if (each.IsCanceled()) {
          source.SetCanceled();
          return;
        }
      done(all);
    });
  }
}

}  // namespace detail

// Completes when every task has completed; see JoinAll for the outcome.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) requires(!std::is_void_v<T>) {
  TaskCompletionSource<std::vector<T>> source;
  detail::JoinAll(tasks, source, [source](const std::vector<Task<T>>& all) {
    std::vector<T> values;
    for (const auto& t : all) values.push_back(t.Result());
    source.SetResult(std::move(values));
  });
  return source.GetTask();
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  TaskCompletionSource<void> source;
  detail::JoinAll(tasks, source, [source](const std::vector<Task<void>>&) { source.SetResult(); });
  return source.GetTask();
}

// The same outcome, without the value.
template <class T>
Task<void> AsVoidTask(const Task<T>& task) {
  TaskCompletionSource<void> source;
  task.ContinueWith([source](const Task<T>& done) {
    if (done.IsFaulted())
      source.SetError(done.Exception());
    else if (done.IsCanceled())
      source.SetCanceled();
    else
      source.SetResult();
  });
  return source.GetTask();
}

template <class... Ts>
requires(sizeof...(Ts) > 1) Task<void> WhenAll(const Task<Ts>&... tasks) {
  return WhenAll(std::vector<Task<void>>{AsVoidTask(tasks)...});
}

}  // namespace engine
