// What a read of one document delivers: whether it exists, its id and path,
// and its fields in stored order. Snapshots are immutable and cheap to copy.
// Typed reads throw ValueError with a clear error on a missing field or a
// kind mismatch; TryGet answers nullopt instead.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/documents/value.h"

namespace cloud {

class DocumentSnapshot {
 public:
  DocumentSnapshot() = default;
  // exists is false when fields is null.
  DocumentSnapshot(std::string path, std::shared_ptr<const Map> fields);

  bool Exists() const { return fields_ != nullptr; }
  const std::string& Path() const { return path_; }
  std::string Id() const;
  // Empty for a missing document.
  const Map& Fields() const;
  Map ToDictionary() const { return Fields(); }
  bool ContainsField(std::string_view field) const { return Fields().Contains(field); }
  const Value* Find(std::string_view field) const { return Fields().Find(field); }

  template <class T>
  T Get(std::string_view field) const {
    const Value* v = Fields().Find(field);
    if (!v) MissingField(field);
    try {
      return v->As<T>();
    } catch (const ValueError& e) {
      WrongKind(field, e.error());
    }
  }

  template <class T>
  std::optional<T> TryGet(std::string_view field) const {
    const Value* v = Fields().Find(field);
    if (!v) return std::nullopt;
    try {
      return v->As<T>();
    } catch (const ValueError&) {
      return std::nullopt;
    }
  }

  bool operator==(const DocumentSnapshot& other) const;

 private:
  [[noreturn]] void MissingField(std::string_view field) const;
  [[noreturn]] void WrongKind(std::string_view field, const engine::Error& error) const;

  std::string path_;
  std::shared_ptr<const Map> fields_;
};

}  // namespace cloud
