// One fault found while reading content: the file (relative to the content
// folder), the entry (its id, or "entries[i]" when it has none), the field
// (a path such as "dialogueEntries[1].sentences"; empty for a whole file or
// entry) and what is wrong.
#pragma once

#include <string>

namespace engine {

struct ContentError {
  std::string file;
  std::string entry;
  std::string field;
  std::string message;

  // `file, entry "e", field "f": message`, leaving out the empty parts.
  std::string Text() const;
  bool operator==(const ContentError&) const = default;
};

}  // namespace engine
