/*
 * Decides which documents belong to a query and how two of them are ordered, using Value::Compare
 * for both.
 */
#include "cloud/documents/query_criteria.h"

namespace cloud {

bool QueryCriteria::Matches(const Map& fields) const {
  for (const auto& [name, wanted] : equal_filters) {
    const Value* v = fields.Find(name);
    if (!v || Value::Compare(*v, wanted) != 0) return false;
  }
  return !order_field || fields.Contains(*order_field);
}

bool QueryCriteria::Before(const std::string& id_a, const Map& a, const std::string& id_b,
                       const Map& b) const {
  int c = 0;
  // Both finds are dereferenced unchecked: call this only for documents that passed Matches.
  if (order_field) c = Value::Compare(*a.Find(*order_field), *b.Find(*order_field));
  if (c == 0) c = id_a.compare(id_b);
  return descending ? c > 0 : c < 0;
}

}  // namespace cloud
