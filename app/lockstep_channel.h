// One end of the line between the conductor of a scenario with several
// players and the program of one player's phone: JSON objects, one a line,
// over a pair of pipes. A phone that stops answering must fail the run,
// not hang it, so Receive waits at most a bound of wall time; a closed
// line (the other program ended) is reported as such. Not thread-safe: one
// thread each end.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace app {

class LockstepChannel {
 public:
  // Reads from in_fd, writes to out_fd; owns (and closes) both.
  LockstepChannel(int in_fd, int out_fd);
  ~LockstepChannel();
  LockstepChannel(const LockstepChannel&) = delete;
  LockstepChannel& operator=(const LockstepChannel&) = delete;

  // "unavailable" when the other end is gone.
  engine::Status Send(const nlohmann::json& message);
  // The next message; "unavailable" when the other end closed, "cancelled"
  // when nothing came within the bound (none: wait as long as it takes),
  // "invalid-data" for a line that is not a JSON object.
  engine::Result<nlohmann::json> Receive(std::optional<std::chrono::milliseconds> bound);

  // Gives the descriptors up without closing them (a program about to
  // start itself anew keeps them).
  void Release();

 private:
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
};

}  // namespace app
