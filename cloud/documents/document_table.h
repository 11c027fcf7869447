// The documents in one SQLite file: a row per document (its collection's
// path, its id and its encoded fields), and index rows keyed so that ordered
// queries and equality filters walk an index instead of the collection.
// A field of a collection is indexed from the first query that orders or
// filters on it (the index is built then, and kept by every later write of
// any process), so writes of documents nobody queries stay one row. Used by
// the store's worker thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cloud/documents/query_criteria.h"
#include "cloud/documents/value.h"
#include "cloud/sqlite/sqlite_connection.h"
#include "engine/core/result.h"

namespace cloud {

class DocumentTable {
 public:
  // WAL journal, synchronous=NORMAL: a committed transaction survives the
  // process being killed at any moment.
  // busy_ms: how long a write waits for another process's lock before it
  // fails with "unavailable".
  engine::Status Open(const std::string& file, int busy_ms);
  void Close() { db_.Close(); }

  engine::Status Begin();
  engine::Status Commit();
  void Rollback();

  // The stored fields; nullopt when there is no such document.
  engine::Result<std::optional<Map>> Read(const std::string& path);
  // Stores `after` (or removes the document when nullopt), keeping the
  // index rows of the fields that changed from `before`.
  engine::Status Write(const std::string& path, const std::optional<Map>& before,
                       const std::optional<Map>& after);

  using Row = std::pair<std::string, std::shared_ptr<const Map>>;  // id, fields
  // The matching documents in the query's order, limits applied.
  engine::Result<std::vector<Row>> Run(const QueryCriteria& query);

  // Changes whenever another connection commits.
  std::optional<int64_t> DataVersion();
  // EXPLAIN QUERY PLAN of the statement Run uses for this query, one line
  // per step, for tests and the benchmark.
  std::string QueryPlan(const QueryCriteria& query);
  std::string IntegrityCheck();
  // Raw SQL for tools and tests (limits, checks); not for requests.
  engine::Status Exec(const std::string& sql) { return db_.Exec(sql); }

  static constexpr size_t kMaxDocumentBytes = 1 << 20;

 private:
  std::string SelectFor(const QueryCriteria& query, bool reversed) const;
  engine::Status IndexField(const std::string& parent, const std::string& id,
                            const std::string& field, const Value& value);
  engine::Result<std::vector<std::string>> IndexedFields(const std::string& parent);
  engine::Status EnsureIndexed(const std::string& parent, const std::string& field);

  SqliteConnection db_{"document store"};
};

}  // namespace cloud
