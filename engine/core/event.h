// engine::Event<Args...>: the widgets' and components' events. Two kinds of
// listeners:
//  - persistent ones, wired by a scene or template builder to a method of a
//    target object (optionally with fixed arguments); they are copied with the
//    object by Instantiate, their targets remapped into the copy;
//  - run-time ones added with AddListener; never copied, and the only ones
//    RemoveAllListeners removes.
// Invoke calls persistent listeners first, then run-time ones, each in the
// order added. A listener whose target is destroyed is skipped; an exception
// from one listener is logged and the others still run.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using ListenerId = int;

  Event() = default;
  Event(const Event& other) : persistent_(other.persistent_) {}
  Event& operator=(const Event& other) {
    persistent_ = other.persistent_;
    runtime_.clear();
    return *this;
  }

  ListenerId AddListener(std::function<void(Args...)> listener) {
    ListenerId id = next_id_++;
    runtime_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(runtime_, [id](const Runtime& r) { return r.id == id; });
  }
  void RemoveAllListeners() { runtime_.clear(); }

  // target.method(args...) with the event's arguments.
  template <class T>
  void AddPersistentListener(T& target, void (T::*method)(Args...)) {
    persistent_.push_back({Ref<Object>(static_cast<Object*>(&target)), [method](Object* o, Args... args) {
                             (static_cast<T*>(o)->*method)(args...);
                           }});
  }
  // target.method() ignoring the event's arguments.
  template <class T>
    requires(sizeof...(Args) > 0)
  void AddPersistentListener(T& target, void (T::*method)()) {
    persistent_.push_back(
        {Ref<Object>(static_cast<Object*>(&target)), [method](Object* o, Args...) { (static_cast<T*>(o)->*method)(); }});
  }
  // target.method(value) with a fixed argument, as an editor wires a button
  // to "show page 2".
  template <class T, class P, class V>
  void AddPersistentListener(T& target, void (T::*method)(P), V value) {
    persistent_.push_back({Ref<Object>(static_cast<Object*>(&target)),
                           [method, value](Object* o, Args...) { (static_cast<T*>(o)->*method)(value); }});
  }

  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  int RuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }

  void Invoke(Args... args) {
    auto persistent = persistent_;
    for (auto& p : persistent) {
      Object* target = p.target.get();
      if (!target) continue;
      Guard([&] { p.call(target, args...); });
    }
    auto runtime = runtime_;
    for (auto& r : runtime) Guard([&] { r.fn(args...); });
  }

 private:
  struct Persistent {
    Ref<Object> target;
    std::function<void(Object*, Args...)> call;
  };
  struct Runtime {
    ListenerId id;
    std::function<void(Args...)> fn;
  };

  template <class F>
  static void Guard(F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception in an event listener: ") + e.what());
    } catch (...) {
      Debug::LogError("Exception in an event listener");
    }
  }

  std::vector<Persistent> persistent_;
  std::vector<Runtime> runtime_;
  ListenerId next_id_ = 1;
};

}  // namespace engine
