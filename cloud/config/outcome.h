// The result of a service operation before it becomes a task: a value, or
// the Error that says why there is none. Used by the cloud services' own
// code on their worker threads and by loaders that report failure as a value.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/task.h"

namespace cloud {

template <class T>
class Outcome {
 public:
  using Value = engine::detail::Stored<T>;

  static Outcome Ok(Value value = {}) {
    Outcome o;
    o.value_.emplace(std::move(value));
    return o;
  }
  static Outcome Fail(engine::Error error) {
    Outcome o;
    o.error_ = std::move(error);
    return o;
  }
  static Outcome Fail(std::string kind, std::string message) {
    return Fail(engine::Error(std::move(kind), std::move(message)));
  }

  bool ok() const { return value_.has_value(); }
  const Value& value() const { return *value_; }
  Value& value() { return *value_; }
  const engine::Error& error() const { return error_; }

  // Completes source with this outcome.
  void CompleteInto(const engine::TaskCompletionSource<T>& source) const {
    if (!ok()) {
      source.SetError(error_);
    } else if constexpr (std::is_void_v<T>) {
      source.SetResult();
    } else {
      source.SetResult(*value_);
    }
  }

 private:
  std::optional<Value> value_;
  engine::Error error_;
};

}  // namespace cloud
