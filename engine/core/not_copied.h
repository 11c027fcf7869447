// A member that a copy of its owner does not take: run-time state, caches
// and handles of a component (a playing flag, a registration, a measured
// layout, a running tween or routine, a claim on a service).
//
// Instantiate copies components with their copy constructors; with the
// members that must not travel wrapped in NotCopied, those constructors can
// be the compiler's own (`= default`, or none at all), so a field added
// later is copied without anyone remembering to. A copy of a NotCopied<T>
// holds a value-initialised T (T's default member initialisers, zero for a
// number, empty for a handle): the copy starts as a newly made owner would.
// There is no construction from a value, so that a member's starting state
// is always that same T{}; a member whose fresh state is something else
// wraps a small struct whose default member initialisers say it.
//
// Reads and writes go through the wrapper as if it were the T: it converts
// to T&, assigns from anything T assigns from (and adds, for a number), `*`
// is the T and `->` reaches into it.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class NotCopied;

namespace detail {
// A value a NotCopied<T> is set from: anything that converts to T, but not
// another NotCopied<T> (whose state is its own).
template <class U, class T>
concept ValueFor =
    !std::is_same_v<std::remove_cvref_t<U>, NotCopied<T>> && std::convertible_to<U, T>;
}  // namespace detail

template <class T>
class NotCopied {
 public:
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  // Assigning a whole owner has no meaning for the engine's objects; a
  // wrapped value is set through the value assignment below.
  NotCopied& operator=(const NotCopied&) = delete;

  template <detail::ValueFor<T> U>
  NotCopied& operator=(U&& value) {
    value_ = std::forward<U>(value);
    return *this;
  }

  operator T&() { return value_; }
  operator const T&() const { return value_; }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  // Like a smart pointer: `->` reaches the members of the T, and for a
  // wrapped pointer those of what it points to.
  auto operator->() {
    if constexpr (std::is_pointer_v<T>)
      return value_;
    else
      return &value_;
  }
  auto operator->() const {
    if constexpr (std::is_pointer_v<T>)
      return value_;
    else
      return &value_;
  }
  // For a wrapped handle that tests as a bool (a routine handle, a pointer).
  explicit operator bool() const
      requires(!std::is_arithmetic_v<T> && std::is_constructible_v<bool, const T&>) {
    return static_cast<bool>(value_);
  }
  // Adding to a wrapped number.
  template <detail::ValueFor<T> U>
  NotCopied& operator+=(const U& delta) {
    value_ += delta;
    return *this;
  }

 private:
  T value_{};
};

}  // namespace engine
