/*
 * Stores encoded documents in SQLite and answers queries by walking an index for candidates, then
 * filtering and sorting them exactly in memory. Write changes a document row and then the index
 * rows of its collection's indexed fields, and relies on its caller to have called Begin and to
 * call Commit or Rollback afterwards. Run first makes sure the field it walks is indexed, which
 * may open a transaction of its own, then builds its statement with SelectFor. KeyOf turns values
 * into index columns for both paths, so a stored key and a searched key agree.
 */
#include "cloud/documents/document_table.h"

#include <algorithm>

#include "cloud/documents/document_path.h"
#include "cloud/documents/value_codec.h"

namespace cloud {
namespace {

// documents holds the data itself, field_index one row per document and indexed field, and
// indexed_fields the list that tells Write which fields to keep up. The columns of field_order
// follow the ORDER BY of SelectFor, ending in id, so SQLite can walk it in either direction
// without sorting.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS documents(
  parent TEXT NOT NULL,
  id TEXT NOT NULL,
  fields BLOB NOT NULL,
  PRIMARY KEY(parent, id));
CREATE TABLE IF NOT EXISTS field_index(
  parent TEXT NOT NULL,
  field TEXT NOT NULL,
  id TEXT NOT NULL,
  rank INTEGER NOT NULL,
  num REAL,
  txt BLOB,
  PRIMARY KEY(parent, field, id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS field_order ON field_index(parent, field, rank, num, txt, id);
CREATE TABLE IF NOT EXISTS indexed_fields(
  parent TEXT NOT NULL,
  field TEXT NOT NULL,
  PRIMARY KEY(parent, field)) WITHOUT ROWID;
)sql";

// The index key of a value: its kind's rank, then a number and bytes that
// order like the value within the kind (exact order among equal keys, such
// as arrays, is settled in memory).
struct IndexKey {
  int64_t rank = 0;
  // An empty num or txt is stored as SQL NULL, not as 0 or an empty string.
  std::optional<double> num;
  std::optional<std::string> txt;
  bool operator==(const IndexKey&) const = default;
};

// Integers and doubles share num, so they interleave in the index. Large integers lose precision
// there: 9007199254740992 and 9007199254740993 both become 9007199254740992.0 and tie, which Run
// has to allow for.
IndexKey KeyOf(const Value& v) {
  IndexKey k;
  k.rank = Value::KindRank(v.kind());
  switch (v.kind()) {
    case Value::Kind::Bool:
      k.num = v.AsBool() ? 1.0 : 0.0;
      break;
    case Value::Kind::Integer:
    case Value::Kind::Double:
      k.num = v.AsDouble();
      break;
    case Value::Kind::Timestamp: {
      k.num = static_cast<double>(v.AsTimestamp().seconds);
      // The nanoseconds go in as four big-endian bytes because SQLite compares blobs byte by byte
      // from the front. 500 becomes 00 00 01 F4 and sorts before 70000, which is 00 01 11 70;
      // little-endian bytes would order them wrongly.
      uint32_t n = static_cast<uint32_t>(v.AsTimestamp().nanos);
      std::string be(4, '\0');
      for (int i = 0; i < 4; ++i) be[i] = static_cast<char>((n >> (24 - 8 * i)) & 0xff);
      k.txt = be;
      break;
    }
    case Value::Kind::Text:
      k.txt = v.AsText();
      break;
    // The remaining kinds have their rank as the whole key, so all arrays, for instance, tie with
    // one another in the index.
    default:
      break;
  }
  return k;
}

// Fills three consecutive parameters from `first`: IndexField passes 4 for its ?4 to ?6, Run
// passes 3 for ?3 to ?5. Both branches bind something, so a reused statement keeps no value from
// an earlier key.
void BindKey(SqliteStatement& st, int first, const IndexKey& k) {
  st.Bind(first, k.rank);
  if (k.num)
    st.Bind(first + 1, *k.num);
  else
    st.BindNull(first + 1);
  if (k.txt)
    st.BindBlob(first + 2, *k.txt);
  else
    st.BindNull(first + 2);
}

// Reads the key back from columns 0 to 2, the places where the statements of SelectFor put rank,
// num and txt.
IndexKey RowKey(const SqliteStatement& st) {
  IndexKey k;
  k.rank = st.ColumnInt(0);
  if (st.ColumnType(1) != SQLITE_NULL) k.num = st.ColumnDouble(1);
  if (st.ColumnType(2) != SQLITE_NULL) k.txt = std::string(st.ColumnBytes(2));
  return k;
}

}  // namespace

// The schema runs at each open and leaves existing tables alone through IF NOT EXISTS. If it
// fails, the connection is closed again, so a failed Open leaves no half-prepared database behind.
engine::Status DocumentTable::Open(const std::string& file, int busy_ms) {
  if (engine::Status opened = db_.Open(file, busy_ms); !opened.ok()) return opened;
  if (engine::Status made = db_.Exec(kSchema); !made.ok()) {
    db_.Close();
    return made;
  }
  return engine::Ok();
}

// IMMEDIATE takes the write lock at the start, so waiting for another process happens here. A
// plain BEGIN would take it at the first write, where a transaction that has already read can fail
// as busy without waiting.
engine::Status DocumentTable::Begin() {
  return db_.Run("BEGIN IMMEDIATE", {}, "starting a write");
}
engine::Status DocumentTable::Commit() {
  return db_.Run("COMMIT", {}, "committing a write");
}
// SQLite ends the transaction by itself after some errors, and is then back in autocommit mode.
// The test skips the ROLLBACK in that case, so this can be called after any failure.
void DocumentTable::Rollback() {
  if (db_.IsOpen() && !sqlite3_get_autocommit(db_.handle())) (void)db_.Exec("ROLLBACK");
}

engine::Result<std::optional<Map>> DocumentTable::Read(const std::string& path) {
  // The outer optional tells whether a row was found, the inner one whether its bytes decoded.
  // That keeps a missing document (an empty result) apart from a damaged one (data loss).
  std::optional<std::optional<Map>> fields;
  engine::Status read = db_.Run(
      "SELECT fields FROM documents WHERE parent = ?1 AND id = ?2",
      {DocumentPath::Parent(path), DocumentPath::Id(path)}, "reading " + path,
      [&](const SqliteStatement& row) { fields.emplace(ValueCodec::Decode(row.ColumnBytes(0))); });
  if (!read.ok()) return read.error();
  if (!fields) return std::optional<Map>();
  if (!*fields)
    return engine::Error(engine::ErrorKind::kDataLoss, "stored document " + path + " is damaged");
  return std::move(*fields);
}

// The primary key is parent, field and id, so REPLACE swaps the document's old key for the new
// one, and indexing the same value twice does no harm.
engine::Status DocumentTable::IndexField(const std::string& parent, const std::string& id,
                                         const std::string& field, const Value& value) {
  auto prepared = db_.Prepare(
      "INSERT OR REPLACE INTO field_index(parent, field, id, rank, num, txt) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  if (!prepared.ok()) return prepared.error();
  SqliteStatement* st = *prepared;
  st->Reset().Bind(1, parent).Bind(2, field).Bind(3, id);
  BindKey(*st, 4, KeyOf(value));
  st->Step();
  if (st->Failed()) return db_.ErrorFrom(st->rc(), "indexing " + parent + "/" + id);
  return engine::Ok();
}

engine::Result<std::vector<std::string>> DocumentTable::IndexedFields(const std::string& parent) {
  std::vector<std::string> fields;
  engine::Status read =
      db_.Run("SELECT field FROM indexed_fields WHERE parent = ?1", {parent},
              "reading the index list of " + parent,
              [&](const SqliteStatement& row) { fields.emplace_back(row.ColumnBytes(0)); });
  if (!read.ok()) return read.error();
  return fields;
}

// `before` must be what is stored now, read in the same transaction, because the index upkeep
// trusts it. If it wrongly equalled `after` for some field, that field's old index row would stay
// and queries would find the document under the old value.
engine::Status DocumentTable::Write(const std::string& path, const std::optional<Map>& before,
                                    const std::optional<Map>& after) {
  std::string parent(DocumentPath::Parent(path)), id(DocumentPath::Id(path));
  if (after) {
    std::string encoded = ValueCodec::Encode(*after);
    // The limit applies to the encoded size and is tested before any SQL runs: 1048576 bytes pass,
    // 1048577 are refused with nothing changed.
    if (encoded.size() > kMaxDocumentBytes)
      return engine::Error(
          engine::ErrorKind::kInvalidArgument,
          "document " + path + " is over 1 MiB (" + std::to_string(encoded.size()) + " bytes)");
    auto prepared = db_.Prepare(
        "INSERT INTO documents(parent, id, fields) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(parent, id) DO UPDATE SET fields = excluded.fields");
    if (!prepared.ok()) return prepared.error();
    SqliteStatement* st = *prepared;
    st->Reset().Bind(1, parent).Bind(2, id).BindBlob(3, encoded);
    st->Step();
    if (st->Failed()) return db_.ErrorFrom(st->rc(), "writing " + path);
  } else if (engine::Status removed = db_.Run("DELETE FROM documents WHERE parent = ?1 AND id = ?2",
                                              {parent, id}, "deleting " + path);
             !removed.ok()) {
    return removed;
  }
  // Read inside the write's transaction, so an index another process has
  // just started is kept up too.
  auto indexed = IndexedFields(parent);
  if (!indexed.ok()) return indexed.error();
  for (const auto& field : *indexed) {
    // A null pointer covers both a missing document and a missing field, so creating, changing and
    // deleting share this loop. A deleted document has `now` null for every field, which removes
    // the index rows of the fields it had.
    const Value* old = before ? before->Find(field) : nullptr;
    const Value* now = after ? after->Find(field) : nullptr;
    if (now) {
      // An unchanged value already has its index row, so nothing is written for it.
      if (old && *old == *now) continue;
      if (engine::Status kept = IndexField(parent, id, field, *now); !kept.ok()) return kept;
    } else if (old) {
      if (engine::Status dropped =
              db_.Run("DELETE FROM field_index WHERE parent = ?1 AND field = ?2 AND id = ?3",
                      {parent, field, id}, "unindexing " + path);
          !dropped.ok())
        return dropped;
    }
  }
  return engine::Ok();
}

// The usual case, a field already listed, ends after one read and takes no write lock. Otherwise
// this starts its own transaction, so it must not be called inside one: SQLite refuses a nested
// BEGIN.
engine::Status DocumentTable::EnsureIndexed(const std::string& parent, const std::string& field) {
  bool present = false;
  engine::Status known = db_.Run("SELECT 1 FROM indexed_fields WHERE parent = ?1 AND field = ?2",
                                 {parent, field}, "reading the index list of " + parent,
                                 [&](const SqliteStatement&) { present = true; });
  if (!known.ok()) return known;
  if (present) return engine::Ok();
  // First query on this field of this collection: index what is there, in
  // one transaction with the entry, so no write can slip between.
  if (engine::Status begun = Begin(); !begun.ok()) return begun;
  // Each failure after Begin goes through here, including a failed Commit, which can leave the
  // transaction open. Undoing the indexed_fields entry with the rest means a later query starts
  // the build afresh instead of trusting a partial index.
  auto fail = [&](engine::Error e) -> engine::Status {
    Rollback();
    return e;
  };
  // Another process may have added the entry between the check above and Begin. IGNORE accepts
  // that, and the rows are then simply written again.
  if (engine::Status added =
          db_.Run("INSERT OR IGNORE INTO indexed_fields(parent, field) VALUES(?1, ?2)",
                  {parent, field}, "starting an index of " + parent);
      !added.ok())
    return fail(added.error());
  // Values are gathered first and written once the scan is over. Documents without the field get
  // no index row, so a query ordered by that field does not return them.
  std::vector<std::pair<std::string, Value>> rows;
  bool damaged = false;
  engine::Status scanned = db_.Run("SELECT id, fields FROM documents WHERE parent = ?1", {parent},
                                   "indexing " + parent, [&](const SqliteStatement& row) {
                                     // The callback has no way to stop the scan, so after the
                                     // first damaged document the remaining rows are passed over.
                                     if (damaged) return;
                                     auto fields = ValueCodec::Decode(row.ColumnBytes(1));
                                     if (!fields) {
                                       damaged = true;
                                       return;
                                     }
                                     if (const Value* v = fields->Find(field))
                                       rows.emplace_back(row.ColumnBytes(0), *v);
                                   });
  if (damaged)
    return fail(engine::Error(engine::ErrorKind::kDataLoss,
                              "stored document in " + parent + " is damaged"));
  if (!scanned.ok()) return fail(scanned.error());
  for (const auto& [id, value] : rows)
    if (engine::Status kept = IndexField(parent, id, field, value); !kept.ok())
      return fail(kept.error());
  if (engine::Status committed = Commit(); !committed.ok()) return fail(committed.error());
  return engine::Ok();
}

// All three statements return rank, num, txt, id and fields in that order, since Run reads columns
// by position. An order field takes precedence over equality filters, and of those just the first
// is used here; Run tests the rest with Matches.
std::string DocumentTable::SelectFor(const QueryCriteria& q, bool reversed) const {
  const char* dir = reversed ? " DESC" : " ASC";
  const std::string join =
      " FROM field_index f JOIN documents d ON d.parent = f.parent AND d.id = f.id"
      " WHERE f.parent = ?1 AND f.field = ?2";
  // The same direction on all four terms lets field_order be walked straight forwards or
  // backwards.
  if (q.order_field)
    return std::string("SELECT f.rank, f.num, f.txt, d.id, d.fields") + join + " ORDER BY f.rank" +
           dir + ", f.num" + dir + ", f.txt" + dir + ", f.id" + dir;
  // IS is needed because num or txt is NULL for many kinds, and `=` never matches NULL. With rank,
  // num and txt fixed, the index yields the rows already ordered by id.
  if (!q.equal_filters.empty())
    return std::string("SELECT f.rank, f.num, f.txt, d.id, d.fields") + join +
           " AND f.rank = ?3 AND f.num IS ?4 AND f.txt IS ?5 ORDER BY f.id" + dir;
  // With no field to walk, the primary key gives the collection in id order. The constants in
  // front keep id and fields at columns 3 and 4.
  return std::string(
             "SELECT 0, NULL, NULL, id, fields FROM documents WHERE parent = ?1"
             " ORDER BY id") +
         dir;
}

engine::Result<std::vector<DocumentTable::Row>> DocumentTable::Run(const QueryCriteria& q) {
  if (q.order_field || !q.equal_filters.empty()) {
    const std::string& field = q.order_field ? *q.order_field : q.equal_filters.front().first;
    if (engine::Status indexed = EnsureIndexed(q.collection, field); !indexed.ok())
      return indexed.error();
  }
  // limit_to_last reads from the far end so that it can stop early. For ascending values 1 to 5
  // with the last 2 wanted, reversed is true: the walk yields 5 and 4, stops at 3, and the sort
  // below returns 4, 5.
  bool reversed = q.descending != q.limit_to_last;
  auto prepared = db_.Prepare(SelectFor(q, reversed));
  if (!prepared.ok()) return prepared.error();
  SqliteStatement* st = *prepared;
  st->Reset().Bind(1, q.collection);
  if (q.order_field) {
    st->Bind(2, *q.order_field);
  } else if (!q.equal_filters.empty()) {
    st->Bind(2, q.equal_filters.front().first);
    BindKey(*st, 3, KeyOf(q.equal_filters.front().second));
  }
  // Rows come in index order; the index key is exact only up to ties (large
  // integers, arrays, maps), so once the limit is reached the rest of the
  // last key's tie group is still read, then everything is sorted exactly.
  std::vector<Row> rows;
  std::optional<IndexKey> last_key;
  while (st->Step()) {
    // A negative limit means no limit, and a limit of 0 stops at the first row since last_key is
    // still empty. Without an order field rows come by id, which is unique in a collection, so
    // there is no tie group to finish.
    if (q.limit >= 0 && static_cast<int64_t>(rows.size()) >= q.limit) {
      if (!q.order_field || !last_key || !(RowKey(*st) == *last_key)) break;
    }
    std::string id(st->ColumnBytes(3));
    auto fields = ValueCodec::Decode(st->ColumnBytes(4));
    if (!fields) {
      // An unfinished SELECT keeps its read transaction open, so the statement is reset before
      // leaving early.
      st->Reset();
      return engine::Error(engine::ErrorKind::kDataLoss,
                           "stored document " + q.collection + "/" + id + " is damaged");
    }
    if (!q.Matches(*fields)) continue;
    // Set for matching rows alone, so the tie group is that of the last row kept. A row that fails
    // the filters neither counts towards the limit nor moves the key.
    if (q.order_field) last_key = RowKey(*st);
    rows.emplace_back(std::move(id), std::make_shared<const Map>(std::move(*fields)));
  }
  // The code is taken before Reset. SQLITE_ROW means the loop stopped at the limit and SQLITE_DONE
  // that the rows ran out; anything else is an error that ended the loop like a normal end.
  int rc = st->rc();
  st->Reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db_.ErrorFrom(rc, "querying " + q.collection);
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    return q.Before(a.first, *a.second, b.first, *b.second);
  });
  // Tied rows can exceed the limit. After the exact sort the surplus is at the end, or at the
  // front for limit_to_last.
  if (q.limit >= 0 && static_cast<int64_t>(rows.size()) > q.limit) {
    if (q.limit_to_last)
      rows.erase(rows.begin(), rows.end() - q.limit);
    else
      rows.resize(static_cast<size_t>(q.limit));
  }
  return rows;
}

// SQLite does not change this number for commits made on this same connection, and it means
// something just in comparison with an earlier reading from it. A failed read gives nullopt.
std::optional<int64_t> DocumentTable::DataVersion() {
  std::optional<int64_t> version;
  engine::Status read = db_.Run("PRAGMA data_version", {}, "reading the data version",
                                [&](const SqliteStatement& row) { version = row.ColumnInt(0); });
  if (!read.ok()) return std::nullopt;
  return version;
}

// Parameters stay unbound because the query is explained, not run, and no index is built here as
// Run would do. Column 3 of each plan row is its readable text; a statement that cannot be
// prepared gives an empty string.
std::string DocumentTable::QueryPlan(const QueryCriteria& q) {
  std::string out;
  sqlite3_stmt* st = nullptr;
  std::string sql = "EXPLAIN QUERY PLAN " + SelectFor(q, q.descending != q.limit_to_last);
  if (sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    out += reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    out += '\n';
  }
  sqlite3_finalize(st);
  return out;
}

// SQLite reports a single "ok" row for a sound file and otherwise one row per problem, which are
// joined by newlines.
std::string DocumentTable::IntegrityCheck() {
  std::string out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_.handle(), "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
    return "cannot check";
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (!out.empty()) out += '\n';
    out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace cloud
