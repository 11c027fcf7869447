// Paths of the document database: "collection/document/collection/...".
// A document path has an even number of segments, a collection path an odd
// number. No segment may be empty, "." or "..", so a path names exactly one
// place and never escapes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace cloud {

class DocumentPath {
 public:
  // "invalid-argument" for a path or segment that is not valid.
  static engine::Status CheckDocument(std::string_view path);
  static engine::Status CheckCollection(std::string_view path);
  static engine::Status CheckSegment(std::string_view segment, std::string_view what);

  static std::vector<std::string_view> Segments(std::string_view path);
  // For a document path: its collection's path and its id.
  static std::string_view Parent(std::string_view path);
  static std::string_view Id(std::string_view path);
  static std::string Join(std::string_view parent, std::string_view child);
};

}  // namespace cloud
