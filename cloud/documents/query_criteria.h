// The plain description of a query that the store runs: one collection,
// equality filters, at most one order field, and a limit from the front or
// from the back of the order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cloud/documents/value.h"

namespace cloud {

struct QueryCriteria {
  std::string collection;
  std::vector<std::pair<std::string, Value>> equal_filters;
  std::optional<std::string> order_field;
  bool descending = false;
  int64_t limit = -1;  // -1: no limit
  bool limit_to_last = false;

  // True when doc's fields pass the filters and carry the order field.
  bool Matches(const Map& fields) const;
  // Order of two matching documents: the order field (then the id) in the
  // query's direction; the id alone without an order field.
  bool Before(const std::string& id_a, const Map& a, const std::string& id_b, const Map& b) const;
};

}  // namespace cloud
