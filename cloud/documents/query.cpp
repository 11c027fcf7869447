/*
 * Builds a query step by step and hands it to the client to run once or to listen. Each builder
 * copies the query, changes the copy's criteria and records a fault in valid_ instead of reporting
 * it. The fault surfaces when Check() passes it to Admit, before the store sees the criteria.
 */
#include "cloud/documents/query.h"

#include "cloud/documents/document_path.h"
#include "cloud/documents/documents_client.h"
#include "engine/core/main_thread.h"

namespace cloud {

Query::Query(std::shared_ptr<DocumentsClient> client, bool server, std::string collection,
             engine::Status valid)
    : client_(std::move(client)), server_(server), valid_(std::move(valid)) {
  criteria_.collection = std::move(collection);
}

Query Query::WhereEqualTo(std::string field, Value value) const {
  Query q = *this;
  // Testing q.valid_.ok() first keeps the earliest fault; later ones do not overwrite it.
  if (field.empty() && q.valid_.ok())
    q.valid_ = engine::Error(engine::ErrorKind::kInvalidArgument, "empty field name in a filter");
  if (value.IsTransform() && q.valid_.ok())
    q.valid_ = engine::Error(engine::ErrorKind::kInvalidArgument,
                             "a field transform cannot be a filter value");
  q.criteria_.equal_filters.emplace_back(std::move(field), std::move(value));
  return q;
}

Query Query::OrderBy(std::string field) const {
  Query q = *this;
  if (field.empty() && q.valid_.ok())
    q.valid_ = engine::Error(engine::ErrorKind::kInvalidArgument, "empty order field");
  // A second OrderBy replaces the first, as there is a single order field.
  q.criteria_.order_field = std::move(field);
  q.criteria_.descending = false;
  return q;
}

Query Query::OrderByDescending(std::string field) const {
  Query q = OrderBy(std::move(field));
  // Must follow OrderBy, which sets descending to false.
  q.criteria_.descending = true;
  return q;
}

Query Query::Limit(int64_t count) const {
  Query q = *this;
  if (count < 0 && q.valid_.ok())
    q.valid_ = engine::Error(engine::ErrorKind::kInvalidArgument, "negative limit");
  // Zero passes as a limit. A negative count is stored too, but valid_ then stops the query in
  // Check().
  q.criteria_.limit = count;
  q.criteria_.limit_to_last = false;
  return q;
}

Query Query::LimitToLast(int64_t count) const {
  Query q = Limit(count);
  q.criteria_.limit_to_last = true;
  return q;
}

engine::Status Query::Check() const {
  if (!valid_.ok()) return valid_;
  // Tested here and not in LimitToLast, so that OrderBy may be called before or after it.
  if (criteria_.limit_to_last && !criteria_.order_field)
    return engine::Error(engine::ErrorKind::kInvalidArgument,
                         "a limit to the last entries needs an order field");
  return engine::Ok();
}

engine::Task<QuerySnapshot> Query::GetSnapshotAsync() const {
  auto a = client_->Admit("documents.query", criteria_.collection, Check(), server_);
  if (a.Refused()) return DocumentsClient::Refuse<QuerySnapshot>(a);
  return a.store->Query(a.caller, criteria_, a.hold);
}

ListenerRegistration Query::Listen(std::function<void(const QuerySnapshot&)> on_snapshot,
                                   std::function<void(const engine::Error&)> on_error) const {
  auto a = client_->Admit("documents.listen", criteria_.collection, Check(), server_);
  auto state = std::make_shared<ListenerState>();
  state->on_query = std::move(on_snapshot);
  state->on_error = std::move(on_error);
  state->is_query = true;
  // The listener gets its own criteria, so this Query may go away while it runs.
  state->query = criteria_;
  return DocumentsClient::StartListener(a, std::move(state));
}

}  // namespace cloud
