// One write of one document, and how it turns the stored fields into the new
// ones. Applying is pure: the store runs it inside the write's transaction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cloud/documents/value.h"
#include "engine/core/result.h"

namespace cloud {

struct DocumentWrite {
  enum class Kind { Set, MergeAll, MergeFields, Update, Create, Delete };
  Kind kind = Kind::Set;
  std::string path;
  Map data;
  std::vector<std::string> fields;  // MergeFields

  // The document after the write (nullopt: it does not exist afterwards), or
  // "not-found" (an update of a missing document) or "already-exists" (a
  // create of an existing one). `before` is the stored document (nullopt
  // when missing); `now` stands for server timestamps.
  engine::Result<std::optional<Map>> Apply(const std::optional<Map>& before, Timestamp now) const;

  // Field names and values that no write may carry ("invalid-argument"):
  // empty names, transforms inside arrays or array unions.
  engine::Status CheckData() const;

  static const char* OperationName(Kind kind);
};

}  // namespace cloud
