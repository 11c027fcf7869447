// A query over one collection: equality filters, one order field ascending
// or descending, and a limit from the front or from the back. Each builder
// returns a new query. Documents that lack the order field are left out;
// ties are ordered by document id in the query's direction. Values of
// different kinds order null < bool < number < timestamp < text < array <
// map. LimitToLast delivers the last N of the order, still in order, and
// needs an order field.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/documents/listener_registration.h"
#include "cloud/documents/query_criteria.h"
#include "cloud/documents/query_snapshot.h"
#include "engine/core/error.h"
#include "engine/core/result.h"
#include "engine/core/task.h"

namespace cloud {

class DocumentsClient;

class Query {
 public:
  Query WhereEqualTo(std::string field, Value value) const;
  Query OrderBy(std::string field) const;
  Query OrderByDescending(std::string field) const;
  Query Limit(int64_t count) const;
  Query LimitToLast(int64_t count) const;

  engine::Task<QuerySnapshot> GetSnapshotAsync() const;
  // First snapshot after registration, then one per committed change that
  // alters the result, on the main thread. An error is delivered once and
  // ends the listener.
  ListenerRegistration Listen(std::function<void(const QuerySnapshot&)> on_snapshot,
                              std::function<void(const engine::Error&)> on_error = {}) const;

  const QueryCriteria& criteria() const { return criteria_; }

 protected:
  Query(std::shared_ptr<DocumentsClient> client, bool server, std::string collection,
        engine::Status valid);
  // "invalid-argument" for a query no store can run.
  engine::Status Check() const;

  std::shared_ptr<DocumentsClient> client_;
  bool server_ = false;
  QueryCriteria criteria_;
  engine::Status valid_;  // the first fault of the query's making
};

}  // namespace cloud
