// A thin owner of one SQLite connection and its prepared statements, used by
// one thread at a time. Every failure comes back as an engine::Error:
// "data-loss" when the file is damaged or not a database, "unavailable" for
// everything else that keeps the store from working (locked, disk full, I/O).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace cloud {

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

  // True for a row, false when done; rc() holds the last result code.
  bool Step();
  int rc() const { return rc_; }
  bool Failed() const { return rc_ != SQLITE_ROW && rc_ != SQLITE_DONE && rc_ != SQLITE_OK; }

  int ColumnType(int i) const { return sqlite3_column_type(stmt_, i); }
  int64_t ColumnInt(int i) const { return sqlite3_column_int64(stmt_, i); }
  double ColumnDouble(int i) const { return sqlite3_column_double(stmt_, i); }
  std::string_view ColumnBytes(int i) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  int rc_ = SQLITE_OK;
};

class SqliteConnection {
 public:
  SqliteConnection() = default;
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  engine::Error Open(const std::string& file);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  engine::Error Exec(const std::string& sql);
  // A cached prepared statement for this text; null (with error set) when it
  // cannot be prepared.
  SqliteStatement* Prepare(const std::string& sql, engine::Error* error);

  // The error for a failed result code, with what we were doing.
  engine::Error ErrorFrom(int rc, std::string_view doing) const;
  static const char* KindFor(int rc);

  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
};

}  // namespace cloud
