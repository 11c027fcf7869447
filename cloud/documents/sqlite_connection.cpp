/*
 * Opens a SQLite database, runs SQL on it and keeps prepared statements for reuse. Prepare hands
 * out a statement owned by the cache; the caller resets it, binds, steps and reads columns, then
 * checks Failed(). Failed result codes go through ErrorFrom, which words the message and picks the
 * error kind.
 */
#include "cloud/documents/sqlite_connection.h"

namespace cloud {

SqliteStatement& SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  rc_ = SQLITE_OK;
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's view may end
  // right after. Parameter indexes start at 1.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
  // A zero-length blob must still bind as a blob, not as null.
  static const char empty = 0;
  sqlite3_bind_blob(stmt_, index, bytes.empty() ? &empty : bytes.data(),
                    static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
  sqlite3_bind_double(stmt_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

bool SqliteStatement::Step() {
  rc_ = sqlite3_step(stmt_);
  // False means either done or failed; only rc() or Failed() tells them apart.
  return rc_ == SQLITE_ROW;
}

std::string_view SqliteStatement::ColumnBytes(int i) const {
  // The view points into SQLite's own memory and ends with the next Step or Reset, so copy what
  // must last. Null and zero-length columns both give an empty view.
  const void* p = sqlite3_column_blob(stmt_, i);
  int n = sqlite3_column_bytes(stmt_, i);
  return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n))
           : std::string_view();
}

SqliteConnection::~SqliteConnection() {
  Close();
}

engine::Error SqliteConnection::Open(const std::string& file) {
  Close();
  int rc =
      sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // Build the error before Close(), since the detailed message is read from the handle. A failed
    // open can still leave a handle to release.
    engine::Error e = ErrorFrom(rc, "opening the document store");
    Close();
    return e;
  }
  sqlite3_extended_result_codes(db_, 1);
  return {};
}

void SqliteConnection::Close() {
  // Statements are finalized before their connection closes. Pointers obtained from Prepare dangle
  // from here on.
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

engine::Error SqliteConnection::Exec(const std::string& sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  sqlite3_free(message);
  // Searching from index 8 skips the first space of common statements: "CREATE TABLE docs" is
  // reported as "CREATE TABLE", and a short "COMMIT" is kept whole.
  if (rc != SQLITE_OK) return ErrorFrom(rc, "running " + sql.substr(0, sql.find(' ', 8)));
  return {};
}

SqliteStatement* SqliteConnection::Prepare(const std::string& sql, engine::Error* error) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second.get();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = ErrorFrom(rc, "preparing a statement");
    sqlite3_finalize(stmt);
    return nullptr;
  }
  auto* raw = new SqliteStatement(db_, stmt);
  statements_.emplace(sql, std::unique_ptr<SqliteStatement>(raw));
  return raw;
}

const char* SqliteConnection::KindFor(int rc) {
  // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, masks to 11, SQLITE_CORRUPT.
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "data-loss";
    default:
      return "unavailable";
  }
}

engine::Error SqliteConnection::ErrorFrom(int rc, std::string_view doing) const {
  std::string message = "document store failed while " + std::string(doing) + ": ";
  message += sqlite3_errstr(rc);
  // The connection's message is added only while its last error is still this one; otherwise it
  // would describe another call.
  if (db_ && sqlite3_errcode(db_) == rc) {
    std::string detail = sqlite3_errmsg(db_);
    if (detail != sqlite3_errstr(rc)) message += " (" + detail + ")";
  }
  return engine::Error(KindFor(rc), message);
}

}  // namespace cloud
