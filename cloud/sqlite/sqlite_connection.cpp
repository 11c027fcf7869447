/*
 * Wraps SQLite's C calls, with Run as the complete path: Prepare finds or creates the statement
 * for the text, Reset clears it, the parameters are bound, and Step repeats until it returns
 * false. The last result code then decides between success and an error from ErrorFrom. The
 * connection is opened without SQLite's own mutex, so callers must not use it from two threads at
 * once.
 */
#include "cloud/sqlite/sqlite_connection.h"

namespace cloud {

// sqlite3_reset keeps the bindings, hence the separate clear: otherwise a parameter left unbound
// would reuse its last value.
SqliteStatement& SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  rc_ = SQLITE_OK;
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text need not outlive this call.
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

SqliteStatement& SqliteStatement::BindParam(int index, const SqliteParam& value) {
  std::visit(
      [&](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::nullptr_t>)
          BindNull(index);
        else
          Bind(index, v);
      },
      value);
  return *this;
}

// False means either the end or a failure; only rc() tells them apart.
bool SqliteStatement::Step() {
  rc_ = sqlite3_step(stmt_);
  return rc_ == SQLITE_ROW;
}

std::string_view SqliteStatement::ColumnBytes(int i) const {
  // The blob call comes first because it may convert the value, and the byte count must be that of
  // the converted form. SQLite gives a null pointer for NULL and for a zero-length blob alike, so
  // both return an empty view.
  const void* p = sqlite3_column_blob(stmt_, i);
  int n = sqlite3_column_bytes(stmt_, i);
  return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n))
           : std::string_view();
}

SqliteConnection::~SqliteConnection() {
  Close();
}

engine::Status SqliteConnection::Open(const std::string& file, int busy_ms) {
  Close();
  int rc =
      sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // Built before Close, because the detail is read from the handle, which SQLite usually
    // provides even when opening fails.
    engine::Error e = ErrorFrom(rc, "opening the " + store_);
    Close();
    return e;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busy_ms);
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"})
    if (engine::Status set = Exec(sql); !set.ok()) {
      Close();
      return set;
    }
  return engine::Ok();
}

void SqliteConnection::Close() {
  // Statements are finalized before their connection closes; this also ends every pointer Prepare
  // has handed out.
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

engine::Status SqliteConnection::Exec(const std::string& sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  sqlite3_free(message);
  // The error names the SQL by its start, cut at the first space from index 8 on: "CREATE TABLE t
  // (a)" gives "CREATE TABLE", and text without such a space is kept whole.
  if (rc != SQLITE_OK) return ErrorFrom(rc, "running " + sql.substr(0, sql.find(' ', 8)));
  return engine::Ok();
}

// The cache keeps ownership. The same text gives the same statement, so a row callback of Run must
// not run that SQL again while it is being stepped.
engine::Result<SqliteStatement*> SqliteConnection::Prepare(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second.get();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return ErrorFrom(rc, "preparing a statement");
  }
  auto* raw = new SqliteStatement(db_, stmt);
  statements_.emplace(sql, std::unique_ptr<SqliteStatement>(raw));
  return raw;
}

engine::Status SqliteConnection::Run(const std::string& sql,
                                     std::initializer_list<SqliteParam> params,
                                     std::string_view doing,
                                     const std::function<void(const SqliteStatement&)>& row) {
  auto prepared = Prepare(sql);
  if (!prepared.ok()) return prepared.error();
  SqliteStatement& st = **prepared;
  st.Reset();
  int index = 1;
  for (const SqliteParam& param : params) st.BindParam(index++, param);
  while (st.Step())
    if (row) row(st);
  // Saved now because Reset sets it back to SQLITE_OK.
  const int rc = st.rc();
  // Reset at once: a statement left mid-way would hold its read open.
  st.Reset();
  if (rc != SQLITE_DONE) return ErrorFrom(rc, doing);
  return engine::Ok();
}

std::string_view SqliteConnection::KindFor(int rc) {
  // The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT.
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return engine::ErrorKind::kDataLoss;
    default:
      return engine::ErrorKind::kUnavailable;
  }
}

engine::Error SqliteConnection::ErrorFrom(int rc, std::string_view doing) const {
  std::string message = store_ + " failed while " + std::string(doing) + ": ";
  message += sqlite3_errstr(rc);
  // The connection's message is added only while its latest error is still the one being reported.
  if (db_ && sqlite3_errcode(db_) == rc) {
    std::string detail = sqlite3_errmsg(db_);
    if (detail != sqlite3_errstr(rc)) message += " (" + detail + ")";
  }
  return engine::Error(KindFor(rc), message);
}

}  // namespace cloud
