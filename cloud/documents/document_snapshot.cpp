/*
 * Holds the result of reading one document as a path and a shared map of fields, where a null map
 * means that the document does not exist.
 */
#include "cloud/documents/document_snapshot.h"

#include "cloud/documents/document_path.h"

namespace cloud {

DocumentSnapshot::DocumentSnapshot(std::string path, std::shared_ptr<const Map> fields)
    : path_(std::move(path)), fields_(std::move(fields)) {}

std::string DocumentSnapshot::Id() const {
  return std::string(DocumentPath::Id(path_));
}

const Map& DocumentSnapshot::Fields() const {
  // Static, so the returned reference stays valid although a missing document has no map of its
  // own.
  static const Map empty;
  return fields_ ? *fields_ : empty;
}

bool DocumentSnapshot::operator==(const DocumentSnapshot& other) const {
  if (path_ != other.path_ || Exists() != other.Exists()) return false;
  // Two missing documents with one path are equal; the pointer test spares a deep comparison when
  // both share one map.
  return !Exists() || fields_ == other.fields_ || *fields_ == *other.fields_;
}

void DocumentSnapshot::MissingField(std::string_view field) const {
  throw ValueError(
      engine::Error(engine::ErrorKind::kNotFound,
                    "field \"" + std::string(field) + "\" is not in document " + path_));
}

void DocumentSnapshot::WrongKind(std::string_view field, const engine::Error& error) const {
  throw ValueError(engine::Error(
      error.Kind(), "field \"" + std::string(field) + "\" of " + path_ + ": " + error.Message()));
}

}  // namespace cloud
