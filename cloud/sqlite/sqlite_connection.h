// A thin owner of one SQLite connection and its prepared statements, for the
// cloud's stores (the document database, the sign-in service), used by one
// thread at a time. One error policy for both: every failure comes back as a
// Result whose Error is "data-loss" when the file is damaged or not a
// database, and "unavailable" for everything else that keeps the store from
// working (locked, disk full, I/O), with a message that names the store and
// what it was doing. Values are always bound, never spliced into SQL.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/result.h"

namespace cloud {

// A value bound to a statement parameter: null, an integer, a double, text.
using SqliteParam = std::variant<std::nullptr_t, int64_t, double, std::string_view>;

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~SqliteStatement() { sqlite3_finalize(stmt_); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Resets the statement and clears its bindings; call before each use.
  SqliteStatement& Reset();
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& BindBlob(int index, std::string_view bytes);
  SqliteStatement& Bind(int index, int64_t value);
  SqliteStatement& Bind(int index, double value);
  SqliteStatement& BindNull(int index);
  SqliteStatement& BindParam(int index, const SqliteParam& value);

  // True for a row, false when done; rc() holds the last result code.
  bool Step();
  int rc() const { return rc_; }
  bool Failed() const { return rc_ != SQLITE_ROW && rc_ != SQLITE_DONE && rc_ != SQLITE_OK; }

  int ColumnType(int i) const { return sqlite3_column_type(stmt_, i); }
  bool ColumnIsNull(int i) const { return ColumnType(i) == SQLITE_NULL; }
  int64_t ColumnInt(int i) const { return sqlite3_column_int64(stmt_, i); }
  double ColumnDouble(int i) const { return sqlite3_column_double(stmt_, i); }
  // Text or blob bytes; valid until the next step or reset.
  std::string_view ColumnBytes(int i) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  int rc_ = SQLITE_OK;
};

class SqliteConnection {
 public:
  // `store` names the store in error messages ("document store").
  explicit SqliteConnection(std::string store) : store_(std::move(store)) {}
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Opens (creating) the file, in WAL mode with synchronous=NORMAL, so a
  // committed transaction survives the process being killed at any moment.
  // A write waits up to busy_ms for another process's lock.
  engine::Status Open(const std::string& file, int busy_ms);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  engine::Status Exec(const std::string& sql);
  // A cached prepared statement for this text.
  engine::Result<SqliteStatement*> Prepare(const std::string& sql);
  // Prepares `sql`, binds `params` in order, steps it to its end (handing
  // each row to `row` when given) and resets it; `doing` names the work in
  // the error of a failure.
  engine::Status Run(const std::string& sql, std::initializer_list<SqliteParam> params,
                     std::string_view doing,
                     const std::function<void(const SqliteStatement&)>& row = {});

  // The error for a failed result code, with what we were doing.
  engine::Error ErrorFrom(int rc, std::string_view doing) const;
  static std::string_view KindFor(int rc);

  sqlite3* handle() const { return db_; }

 private:
  std::string store_;
  sqlite3* db_ = nullptr;
  std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
};

}  // namespace cloud
