/*
 * Sends each log line to standard error, if enabled, and to every registered sink, in the order
 * they were added. One mutex guards the sink list and is held while the sinks are called, so lines
 * from different threads reach them one at a time. LogCapture is a sink that registers itself for
 * its lifetime and stores lines under a mutex of its own.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

// Function-local statics are built on first use, so logging also works during static
// initialization.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
std::vector<LogSink*>& Sinks() {
  static std::vector<LogSink*> sinks;
  return sinks;
}
std::atomic<bool> g_stderr{true};

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "Warning: ";
    case LogLevel::Error:
      return "Error: ";
    default:
      return "";
  }
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  // Held through the sink calls, so a sink's Write must not log or add or remove sinks: the mutex
  // isn't recursive.
  std::lock_guard lock(SinkMutex());
  if (g_stderr.load()) {
    std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
  }
  for (LogSink* sink : Sinks()) sink->Write(line);
}

void Debug::AddSink(LogSink* sink) {
  std::lock_guard lock(SinkMutex());
  Sinks().push_back(sink);
}

// Waits for a Write in progress, so the sink can be destroyed once this returns. A sink added
// twice is removed entirely.
void Debug::RemoveSink(LogSink* sink) {
  std::lock_guard lock(SinkMutex());
  auto& s = Sinks();
  s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Debug::SetStderrEnabled(bool enabled) { g_stderr.store(enabled); }

LogCapture::LogCapture() { Debug::AddSink(this); }
LogCapture::~LogCapture() { Debug::RemoveSink(this); }

void LogCapture::Write(const LogLine& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

// Returns a copy, which later writes don't change.
std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

// Compares with the bare text; the "Error: " prefix appears only on standard error.
bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

// An empty part matches any line, so the result is then false only when nothing was captured.
bool LogCapture::ContainsSubstring(std::string_view part) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
