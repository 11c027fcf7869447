// Writes the game's log to standard output, one line each, in the order
// the lines come from any thread: info lines as they are, warnings and
// errors with a "Warning: " or "Error: " in front. The program's own lines
// (notifications, shares, steps) go through Print, so one stream keeps
// the order of everything that happened. A phone of a scenario with
// several players puts its player's prefix ("[a] ") before every line.
#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace app {

class ConsoleLog : public engine::LogSink {
 public:
  explicit ConsoleLog(std::ostream& out, std::string prefix = {});
  ~ConsoleLog() override;
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

  void Write(const engine::LogLine& line) override;
  void Print(std::string_view text);

 private:
  std::ostream& out_;
  const std::string prefix_;
  std::mutex mutex_;
};

}  // namespace app
