// What a failed operation reports: a short kind ("permission-denied",
// "not-found", "unavailable", ...), a message for people, and a trace of where
// it came from. Results (engine/core/result.h) and faulted tasks carry one.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The kinds of failure the layers report, one spelling each. The sign-in
// service's own kinds ("wrong-password", "invalid-email", ...) are listed
// with it in cloud/auth; these are the ones every layer shares.
namespace ErrorKind {
inline constexpr std::string_view kCancelled = "cancelled";
inline constexpr std::string_view kInvalidArgument = "invalid-argument";
inline constexpr std::string_view kNotFound = "not-found";
inline constexpr std::string_view kAlreadyExists = "already-exists";
inline constexpr std::string_view kPermissionDenied = "permission-denied";
inline constexpr std::string_view kUnavailable = "unavailable";
inline constexpr std::string_view kDataLoss = "data-loss";
inline constexpr std::string_view kInternal = "internal";
inline constexpr std::string_view kInvalidResponse = "invalid-response";
inline constexpr std::string_view kInvalidContent = "invalid-content";
inline constexpr std::string_view kInvalidData = "invalid-data";
inline constexpr std::string_view kQuotaExceeded = "quota-exceeded";
inline constexpr std::string_view kIo = "io";
// An exception thrown inside an async method or a continuation.
inline constexpr std::string_view kException = "exception";
}  // namespace ErrorKind

class Error {
 public:
  Error() = default;
  Error(std::string kind, std::string message, std::string trace = {})
      : kind_(std::move(kind)), message_(std::move(message)), trace_(std::move(trace)) {}
  Error(std::string_view kind, std::string message, std::string trace = {})
      : Error(std::string(kind), std::move(message), std::move(trace)) {}
  Error(const char* kind, std::string message, std::string trace = {})
      : Error(std::string(kind), std::move(message), std::move(trace)) {}

  const std::string& Kind() const { return kind_; }
  const std::string& Message() const { return message_; }
  const std::string& Trace() const { return trace_; }
  bool Is(std::string_view kind) const { return kind_ == kind; }
  // "kind: message" followed by the trace on its own line when there is one.
  std::string FullText() const;

  bool operator==(const Error&) const = default;

 private:
  std::string kind_;
  std::string message_;
  std::string trace_;
};

}  // namespace engine
