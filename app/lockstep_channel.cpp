/*
 * Sends and receives JSON objects as lines of text over two file descriptors. Send blocks until
 * the whole line is written. Receive collects bytes in a buffer that lasts between calls, and
 * takes one line from it each time, reading more only when no full line is there. Failures come
 * back as error kinds, so the caller can tell a closed line from a late or malformed one.
 */
#include "app/lockstep_channel.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {
namespace {

// A line longer than this is not a message of ours.
constexpr size_t kMaxLine = 64u << 20;

}  // namespace

LockstepChannel::LockstepChannel(int in_fd, int out_fd) : in_(in_fd), out_(out_fd) {}

LockstepChannel::~LockstepChannel() {
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
}

void LockstepChannel::Release() {
  // The destructor skips negative descriptors, so after this it closes neither.
  in_ = -1;
  out_ = -1;
}

engine::Status LockstepChannel::Send(const nlohmann::json& message) {
  // The dump escapes line breaks inside strings, so the one added here is the only one in the line
  // and marks its end.
  std::string line = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  size_t written = 0;
  while (written < line.size()) {
    // A pipe may take just part of the line, so the loop goes on from what was written.
    ssize_t n = ::write(out_, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      return engine::Status::Fail(
          engine::ErrorKind::kUnavailable,
          std::string("the other program is gone: ") + std::strerror(errno));
    written += static_cast<size_t>(n);
  }
  return engine::Ok();
}

engine::Result<nlohmann::json> LockstepChannel::Receive(
    std::optional<std::chrono::milliseconds> bound) {
  auto deadline = std::chrono::steady_clock::now() + bound.value_or(std::chrono::milliseconds(0));
  for (;;) {
    // Looked for before the time is checked: a line already in the buffer is returned even if the
    // bound is used up.
    if (size_t end = buffer_.find('\n'); end != std::string::npos) {
      nlohmann::json message = nlohmann::json::parse(buffer_.substr(0, end), nullptr, false);
      // Bytes after the line break belong to the next message and stay for the next call.
      buffer_.erase(0, end + 1);
      if (!message.is_object())
        return engine::Error(engine::ErrorKind::kInvalidData, "a line that is not a message");
      return message;
    }
    if (buffer_.size() > kMaxLine)
      return engine::Error(engine::ErrorKind::kInvalidData, "a line too long for a message");
    int wait = -1;
    // Worked out anew each round, so signals and partial lines do not extend the bound. Without
    // one, wait stays -1 and poll waits without limit.
    if (bound) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return engine::Error(engine::ErrorKind::kCancelled,
                             "no answer within " + std::to_string(bound->count() / 1000) + " s");
      wait = static_cast<int>(left.count());
    }
    pollfd p{in_, POLLIN, 0};
    int ready = ::poll(&p, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0)
      return engine::Error(engine::ErrorKind::kUnavailable,
                           std::string("the line cannot be read: ") + std::strerror(errno));
    // Back to the top, where the time left decides whether to give up.
    if (ready == 0) continue;
    char chunk[4096];
    ssize_t n = ::read(in_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return engine::Error(engine::ErrorKind::kUnavailable, "the other program ended");
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace app
