/*
 * Keeps one process-wide journal and reads a single label's lines from it, with the prefix
 * removed.
 */
#include "tests/engine/core/recorder.h"

namespace core_test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

std::vector<std::string> JournalOf(const std::string& label) {
  std::vector<std::string> out;
  // With the dot, "r" does not match "row.Awake".
  for (auto& line : Journal())
    if (line.rfind(label + ".", 0) == 0) out.push_back(line.substr(label.size() + 1));
  return out;
}

}  // namespace core_test
