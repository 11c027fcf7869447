/*
 * Records each share, warns when a named file is missing, passes the record to the listener if one
 * is set, and formats a record as one line.
 */
#include "device/share_sheet.h"

#include <filesystem>

#include "engine/core/log.h"

namespace device {

void ShareSheet::Share(const std::string& file, const std::string& subject,
                       const std::string& text) {
  ShareRecord record{file, subject, text, false, 0, Clock::Now()};
  // With the error_code a failed check does not throw; a folder is not a regular file and so
  // counts as missing.
  std::error_code ec;
  if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
    record.fileExists = true;
    record.fileBytes = std::filesystem::file_size(file, ec);
  }
  if (!file.empty() && !record.fileExists)
    engine::Debug::LogWarning("Shared file does not exist: " + file);
  // Stored before the listener runs, so Records() already shows it.
  records_.push_back(record);
  if (listener_) listener_(record);
}

void ShareSheet::SetListener(std::function<void(const ShareRecord&)> listener) {
  listener_ = std::move(listener);
}

std::string ShareSheet::Describe(const ShareRecord& record) {
  std::string what = record.file.empty() ? std::string("nothing")
                     : record.fileExists
                         ? record.file + " (" + std::to_string(record.fileBytes) + " bytes)"
                         : record.file + " (missing)";
  return "Shared " + what + ": " + record.subject + " - " + record.text;
}

}  // namespace device
