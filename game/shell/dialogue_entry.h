// One step of a story dialogue: one speaker and that speaker's sentences, in
// the order they are shown. Trails carry their opening and closing
// dialogues as arrays of these, and an entry's position in its array also
// picks its voice clip. A plain record with no behaviour.
#pragma once

#include <string>
#include <vector>

namespace game {

struct DialogueEntry {
  int characterIndex = 0;  // index into the dialogue panel's speakers
  std::vector<std::string> sentences;

  bool operator==(const DialogueEntry&) const = default;
};

}  // namespace game
