/*
 * Prints log lines from the engine and the program's own text to one stream; the object is a
 * registered sink from construction to destruction.
 */
#include "app/console_log.h"

namespace app {

ConsoleLog::ConsoleLog(std::ostream& out, std::string prefix)
    : out_(out), prefix_(std::move(prefix)) {
  engine::Debug::AddSink(this);
}

ConsoleLog::~ConsoleLog() {
  engine::Debug::RemoveSink(this);
}

void ConsoleLog::Write(const engine::LogLine& line) {
  const char* prefix = line.level == engine::LogLevel::Warning ? "Warning: "
                       : line.level == engine::LogLevel::Error ? "Error: "
                                                               : "";
  // One lock for both writers, so two threads cannot mix their lines.
  std::lock_guard lock(mutex_);
  out_ << prefix_ << prefix << line.text << std::endl;
}

void ConsoleLog::Print(std::string_view text) {
  std::lock_guard lock(mutex_);
  out_ << prefix_ << text << std::endl;
}

}  // namespace app
