// What a query delivers: the matching documents in the query's order.
// Immutable; copies share the documents.
#pragma once

#include <memory>
#include <vector>

#include "cloud/documents/document_snapshot.h"

namespace cloud {

// Holds the result list behind a shared pointer to const, so copying a snapshot copies only the
// pointer. A default-made snapshot has no list, and Documents() then returns one static empty
// vector, which keeps the iterators valid. Equality tries the pointers first and compares the
// documents only when they differ.
class QuerySnapshot {
 public:
  QuerySnapshot() = default;
  explicit QuerySnapshot(std::vector<DocumentSnapshot> documents)
      : documents_(std::make_shared<const std::vector<DocumentSnapshot>>(std::move(documents))) {}

  const std::vector<DocumentSnapshot>& Documents() const {
    static const std::vector<DocumentSnapshot> none;
    return documents_ ? *documents_ : none;
  }
  size_t Count() const { return Documents().size(); }
  bool Empty() const { return Documents().empty(); }
  auto begin() const { return Documents().begin(); }
  auto end() const { return Documents().end(); }
  bool operator==(const QuerySnapshot& other) const {
    return documents_ == other.documents_ || Documents() == other.Documents();
  }

 private:
  std::shared_ptr<const std::vector<DocumentSnapshot>> documents_;
};

}  // namespace cloud
