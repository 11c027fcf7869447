// What a query delivers: the matching documents in the query's order.
#pragma once

#include <vector>

#include "cloud/documents/document_snapshot.h"

namespace cloud {

class QuerySnapshot {
 public:
  QuerySnapshot() = default;
  explicit QuerySnapshot(std::vector<DocumentSnapshot> documents)
      : documents_(std::move(documents)) {}

  const std::vector<DocumentSnapshot>& Documents() const { return documents_; }
  size_t Count() const { return documents_.size(); }
  bool Empty() const { return documents_.empty(); }
  auto begin() const { return documents_.begin(); }
  auto end() const { return documents_.end(); }
  bool operator==(const QuerySnapshot&) const = default;

 private:
  std::vector<DocumentSnapshot> documents_;
};

}  // namespace cloud
