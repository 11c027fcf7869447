// Async<T>: the game's "async methods", as C++20 coroutines.
//
//   Async<void> Profile::Load() { auto snapshot = co_await documents.Get(path); ... }
//
// Calling one runs it at once up to its first co_await. Awaiting a Task<U>
// resumes on the main thread (in the frame's queue) once the task is
// complete and yields the finished task; awaiting another Async<U> resumes
// when it returns and yields its value (rethrowing its exception).
//
// An operation that can fail is an Async<Result<U>>: it co_returns a value,
// an Error or a Result, and an awaiter receives the Result<U>. Its AsTask()
// is a Task<U>, done with the value or faulted with the error (cancelled for
// a "cancelled" error), so a game operation that hands back a task is one
// coroutine:
//
//   Async<Result<int>> Count(std::string uid) {
//     auto read = co_await Document(uid).GetSnapshotAsync();
//     if (!read.IsCompletedSuccessfully()) co_return read.ToResult().error();
//     co_return Size(read.Result());
//   }
//   Task<int> CountTask(std::string uid) { return Count(std::move(uid)).AsTask(); }
//
// An Async that is a member function of a Component (or whose first
// parameter is a Component) is tied to that component: if the component is
// destroyed while it waits, it is dropped at that await and never resumes,
// and so are the async methods awaiting it. Exceptions that nobody awaits
// are logged as errors.
//
// Compiler caution (GCC 12): temporaries inside a co_await expression are
// destroyed twice; name a task before awaiting it when it comes from an
// expression that builds other temporaries (see routine.h).
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/result.h"
#include "engine/core/task.h"

namespace engine {

template <class T>
class Async;

namespace detail {

struct AsyncPromiseBase {
  LifeToken owner;
  bool has_owner = false;
  std::coroutine_handle<> self;
  virtual ~AsyncPromiseBase() = default;
  virtual void OnDropped() = 0;
  // The async methods awaiting this one.
  virtual std::vector<AsyncPromiseBase*> Waiters() const = 0;
  bool OwnerGone() const { return has_owner && !IsAlive(owner); }

  template <class First, class... Rest>
  void TieTo(First& first, Rest&...) {
    if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<First>>) {
      owner = first.GetLife();
      has_owner = true;
    } else if constexpr (std::is_pointer_v<std::remove_cvref_t<First>>) {
      using Pointee = std::remove_pointer_t<std::remove_cvref_t<First>>;
      if constexpr (std::is_base_of_v<Component, Pointee>) {
        if (first) {
          owner = first->GetLife();
          has_owner = true;
        }
      }
    }
  }
};

// Destroys a suspended async method and every async method awaiting it.
void DropChain(AsyncPromiseBase* promise);

// A suspended await on a task; the engine drops those still waiting when it
// shuts down, so no frame outlives the objects it would touch.
struct AwaitToken {
  AsyncPromiseBase* promise = nullptr;
  bool valid = true;
};

class AsyncRegistry {
 public:
  static void Add(const std::shared_ptr<AwaitToken>& token);
  static void Remove(const std::shared_ptr<AwaitToken>& token);
  static void DropAll();
  static int Count();
};

// The value type of the task an Async<T> hands out: T, or U for an
// Async<Result<U>>, whose failure faults the task instead.
template <class T>
struct AsyncTaskValue {
  using Type = T;
  static constexpr bool kIsResult = false;
};
template <class U>
struct AsyncTaskValue<Result<U>> {
  using Type = U;
  static constexpr bool kIsResult = true;
};

template <class T>
struct AsyncState {
  using TaskValue = typename AsyncTaskValue<T>::Type;

  bool done = false;
  bool dropped = false;
  bool observed = false;
  std::optional<Stored<T>> value;
  std::exception_ptr exception;
  // Several methods may await one; each resumes, in the order they awaited.
  std::vector<AsyncPromiseBase*> waiters;
  int readers = 0;  // suspended awaiters that will still read the value
  std::optional<TaskCompletionSource<TaskValue>> source;
  // What the task gets instead of being cancelled when the method is dropped.
  std::optional<Stored<TaskValue>> when_dropped;

  void CompleteSource() {
    if (!source) return;
    if (dropped) {
      if (when_dropped)
        source->SetResult(*when_dropped);
      else
        source->SetCanceled();
    } else if (exception) {
      try {
        std::rethrow_exception(exception);
      } catch (const std::exception& e) {
        source->SetError(Error(ErrorKind::kException, e.what()));
      } catch (...) {
        source->SetError(Error(ErrorKind::kException, "unknown exception"));
      }
    } else if (value) {
      if constexpr (AsyncTaskValue<T>::kIsResult) {
        // A task has a cancelled state of its own, which a Result spells as
        // a "cancelled" error.
        if (value->Is(ErrorKind::kCancelled))
          source->SetCanceled();
        else
          source->Complete(*value);
      } else if constexpr (std::is_void_v<T>)
        source->SetResult();
      else
        source->SetResult(*value);
    }
  }
};

template <class T, class Promise>
struct AsyncReturn {
  void return_value(T v) { static_cast<Promise*>(this)->state->value.emplace(std::move(v)); }
};
template <class Promise>
struct AsyncReturn<void, Promise> {
  void return_void() { static_cast<Promise*>(this)->state->value.emplace(); }
};

}  // namespace detail

template <class T = void>
class Async {
 public:
  using State = detail::AsyncState<T>;
  using TaskValue = typename State::TaskValue;

  struct promise_type : detail::AsyncPromiseBase, detail::AsyncReturn<T, promise_type> {
    std::shared_ptr<State> state = std::make_shared<State>();

    promise_type() { self = std::coroutine_handle<promise_type>::from_promise(*this); }
    template <class First, class... Rest>
    promise_type(First& first, Rest&... rest) : promise_type() {
      TieTo(first, rest...);
    }

    Async get_return_object() { return Async(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto state = h.promise().state;
        state->done = true;
        state->CompleteSource();
        auto waiters = std::move(state->waiters);
        state->waiters.clear();
        if (waiters.empty() && state->exception && !state->source) LogUnobserved(state->exception);
        h.destroy();
        // All but the last go on here; the last by symmetric transfer.
        std::coroutine_handle<> next = std::noop_coroutine();
        for (size_t i = 0; i < waiters.size(); ++i) {
          if (waiters[i]->OwnerGone())
            detail::DropChain(waiters[i]);
          else if (i + 1 == waiters.size())
            next = waiters[i]->self;
          else
            waiters[i]->self.resume();
        }
        return next;
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->exception = std::current_exception(); }

    void OnDropped() override {
      state->dropped = true;
      state->CompleteSource();
    }
    std::vector<detail::AsyncPromiseBase*> Waiters() const override { return state->waiters; }

    template <class U>
    struct TaskAwaiter {
      promise_type* promise;
      Task<U> task;
      bool await_ready() { return task.IsCompleted() && MainThread::IsMainThread(); }
      void await_suspend(std::coroutine_handle<promise_type>) {
        auto token = std::make_shared<detail::AwaitToken>();
        token->promise = promise;
        detail::AsyncRegistry::Add(token);
        task.OnComplete([token] {
          MainThread::Post([token] {
            if (!token->valid) return;
            token->valid = false;
            detail::AsyncRegistry::Remove(token);
            if (token->promise->OwnerGone()) {
              detail::DropChain(token->promise);
              return;
            }
            token->promise->self.resume();
          });
        });
      }
      Task<U> await_resume() { return task; }
    };
    template <class U>
    TaskAwaiter<U> await_transform(Task<U> task) {
      return TaskAwaiter<U>{this, std::move(task)};
    }

    template <class U>
    struct AsyncAwaiter {
      promise_type* promise;
      std::shared_ptr<detail::AsyncState<U>> child;
      bool suspended = false;
      bool await_ready() { return child->done; }
      void await_suspend(std::coroutine_handle<promise_type>) {
        child->waiters.push_back(promise);
        ++child->readers;
        suspended = true;
      }
      U await_resume() {
        child->observed = true;
        if (child->exception) std::rethrow_exception(child->exception);
        if constexpr (!std::is_void_v<U>) {
          // Only the last reader may take the value; the others get a copy.
          if constexpr (std::is_copy_constructible_v<U>)
            if (!suspended || --child->readers > 0) return *child->value;
          return std::move(*child->value);
        }
      }
    };
    template <class U>
    AsyncAwaiter<U> await_transform(Async<U> child) {
      return AsyncAwaiter<U>{this, child.state_};
    }
  };

  Async() = default;

  bool IsCompleted() const { return state_ && state_->done; }
  bool IsDropped() const { return state_ && state_->dropped; }
  // The value once completed without an exception.
  const detail::Stored<T>& Result() const {
    if (!state_ || !state_->value) throw std::logic_error("Async result read before it completed");
    return *state_->value;
  }
  // A task that completes with this method: its value (for an
  // Async<Result<U>>, the result's value or its error, a "cancelled" one
  // cancelling the task), its exception as an Error of kind "exception", or
  // cancelled when it was dropped.
  Task<TaskValue> AsTask() const {
    if (!state_) return Task<TaskValue>::FromCanceled();
    if (!state_->source) {
      state_->source.emplace();
      state_->observed = true;
      if (state_->done || state_->dropped) state_->CompleteSource();
    }
    return state_->source->GetTask();
  }
  // The same, but a dropped method completes the task with `when_dropped`:
  // for an operation that promises an answer whatever happens.
  Task<TaskValue> AsTask(detail::Stored<TaskValue> when_dropped) const {
    if (!state_) return Task<TaskValue>::FromResult(std::move(when_dropped));
    if (!state_->source) state_->when_dropped.emplace(std::move(when_dropped));
    return AsTask();
  }

 private:
  template <class>
  friend class Async;
  explicit Async(std::shared_ptr<State> state) : state_(std::move(state)) {}

  static void LogUnobserved(const std::exception_ptr& ex) {
    try {
      std::rethrow_exception(ex);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in an async method: ") + e.what());
    } catch (...) {
      Debug::LogError("Exception in an async method");
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
