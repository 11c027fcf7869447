// The system share sheet: what the game shares (a file, a subject, a text)
// is recorded, and announced to a listener so the program can print it.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "device/clock.h"

namespace device {

struct ShareRecord {
  std::string file;
  std::string subject;
  std::string text;
  bool fileExists = false;
  std::uintmax_t fileBytes = 0;  // the file's size when it was shared
  Clock::TimePoint at;
};

class ShareSheet {
 public:
  void Share(const std::string& file, const std::string& subject, const std::string& text);
  const std::vector<ShareRecord>& Records() const { return records_; }

  void SetListener(std::function<void(const ShareRecord&)> listener);
  // "Shared <file> (<n> bytes): <subject> - <text>"
  static std::string Describe(const ShareRecord& record);

 private:
  std::vector<ShareRecord> records_;
  std::function<void(const ShareRecord&)> listener_;
};

}  // namespace device
