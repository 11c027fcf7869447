// Result<T>: what an operation hands back, a value or the Error that says why
// there is none. Result<> (also spelled Status) is success or an Error. Every
// layer reports its outcomes this way; exceptions are left for programmer
// errors (MissingReference, std::logic_error on misuse).
//
//   engine::Result<Config> Load(const std::string& dir);
//   auto config = Load(dir);
//   if (!config.ok()) return config.error();   // an Error converts to any Result
//   Use(*config);
//
// A failed Result always has a non-empty kind: building one from an Error
// without a kind is a programmer error. Reading the value of a failed Result
// throws std::logic_error.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/error.h"

namespace engine {

template <class T = void>
class [[nodiscard]] Result;

namespace detail {
[[noreturn]] inline void ThrowReadOfFailedResult(const Error& error) {
  throw std::logic_error("read the value of a failed result (" + error.Kind() + ": " + error.Message() + ")");
}
inline void CheckFailure(const Error& error) {
  if (error.Kind().empty()) throw std::logic_error("a failed result needs an error kind");
}
}  // namespace detail

template <class T>
class [[nodiscard]] Result {
  static_assert(!std::is_same_v<std::decay_t<T>, Error>, "Result<Error> says nothing a Result<> does not");

 public:
  using Value = T;

  // Success with a value.
  Result(const T& value) : value_(value) {}
  Result(T&& value) : value_(std::move(value)) {}
  // Failure; the error must have a kind.
  Result(Error error) : error_(std::move(error)) { detail::CheckFailure(error_); }

  static Result Fail(std::string_view kind, std::string message) { return Error(kind, std::move(message)); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // True when this failed with that kind.
  bool Is(std::string_view kind) const { return !ok() && error_.Is(kind); }
  // The error of a failure; an empty Error on success.
  const Error& error() const { return error_; }
  // The error's message; empty on success.
  const std::string& Message() const { return error_.Message(); }

  const T& value() const& {
    if (!ok()) detail::ThrowReadOfFailedResult(error_);
    return *value_;
  }
  T& value() & {
    if (!ok()) detail::ThrowReadOfFailedResult(error_);
    return *value_;
  }
  T&& value() && {
    if (!ok()) detail::ThrowReadOfFailedResult(error_);
    return std::move(*value_);
  }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  template <class U>
  T value_or(U&& fallback) const& {
    return ok() ? *value_ : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  std::optional<T> value_;
  Error error_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  using Value = void;

  // Success.
  Result() = default;
  // Failure; the error must have a kind.
  Result(Error error) : error_(std::move(error)), failed_(true) { detail::CheckFailure(error_); }

  static Result Fail(std::string_view kind, std::string message) { return Error(kind, std::move(message)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  bool Is(std::string_view kind) const { return failed_ && error_.Is(kind); }
  const Error& error() const { return error_; }
  const std::string& Message() const { return error_.Message(); }

 private:
  Error error_;
  bool failed_ = false;
};

using Status = Result<void>;

// Success, for a function that returns Status: `return engine::Ok();`.
inline Status Ok() {
  return {};
}

}  // namespace engine
