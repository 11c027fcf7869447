// One write of one document, and how it turns the stored fields into the new
// ones. Applying is pure: the store runs it inside the write's transaction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cloud/documents/value.h"
#include "engine/core/error.h"

namespace cloud {

struct DocumentWrite {
  enum class Kind { Set, MergeAll, MergeFields, Update, Create, Delete };
  Kind kind = Kind::Set;
  std::string path;
  Map data;
  std::vector<std::string> fields;  // MergeFields

  struct Outcome {
    engine::Error error;       // "not-found", "already-exists", "invalid-argument"
    std::optional<Map> after;  // nullopt: the document does not exist afterwards
  };
  // `before` is the stored document (nullopt when missing); `now` stands for
  // server timestamps.
  Outcome Apply(const std::optional<Map>& before, Timestamp now) const;

  // Field names and values that no write may carry: empty names, transforms
  // inside arrays or array unions. An empty Error when the data is fine.
  engine::Error CheckData() const;

  static const char* OperationName(Kind kind);
};

}  // namespace cloud
