// What a failed operation reports: a short kind ("permission-denied",
// "not-found", "unavailable", ...), a message for people, and a trace of where
// it came from.
#pragma once

#include <string>

namespace engine {

class Error {
 public:
  Error() = default;
  Error(std::string kind, std::string message, std::string trace = {})
      : kind_(std::move(kind)), message_(std::move(message)), trace_(std::move(trace)) {}

  const std::string& Kind() const { return kind_; }
  const std::string& Message() const { return message_; }
  const std::string& Trace() const { return trace_; }
  // "kind: message" followed by the trace on its own line when there is one.
  std::string FullText() const;

  bool operator==(const Error&) const = default;

 private:
  std::string kind_;
  std::string message_;
  std::string trace_;
};

}  // namespace engine
