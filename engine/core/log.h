// The game's log: plain text lines at three levels, written to every sink.
// The program writes to standard error; tests attach a LogCapture and assert
// on exact lines. Safe to call from any thread.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogLine& line) = 0;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Sinks are not owned; a sink removes itself before it dies.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
  // Standard error is on by default; tests may turn it off to keep output quiet.
  static void SetStderrEnabled(bool enabled);
};

// Collects every line written while it lives. Thread-safe.
class LogCapture : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogLine& line) override;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;  // every level, in order
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;  // an exact line, any level
  bool Contains(LogLevel level, std::string_view text) const;
  bool ContainsSubstring(std::string_view part) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
