/*
 * Runs a SQLite connection wrapper against real files in a temporary folder. The fixture opens a
 * store with one empty table, t, and the tests bind and read values, look at the transaction state
 * and provoke failures. A second, plain SQLite handle on the same file plays the other process: it
 * commits rows behind the wrapper's back or holds the write lock. A last test opens a file that is
 * no database at all.
 */
#include "cloud/sqlite/sqlite_connection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using cloud::SqliteConnection;
using cloud::SqliteStatement;

class SqliteConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.Open(file, 50).ok());
    ASSERT_TRUE(db.Exec("CREATE TABLE t(k TEXT PRIMARY KEY, n INTEGER, x REAL)").ok());
  }
  // Another process's connection to the same file.
  sqlite3* Other() {
    // The caller owns the handle and must close it with sqlite3_close.
    sqlite3* other = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    return other;
  }
  // Lists the keys in sorted order, whatever order they were inserted in. Each key is copied to a
  // string inside the callback, because SQLite's column memory does not outlast the step to the
  // next row.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    EXPECT_TRUE(
        db.Run("SELECT k FROM t ORDER BY k", {}, "listing", [&](const SqliteStatement& row) {
            keys.emplace_back(row.ColumnBytes(0));
          }).ok());
    return keys;
  }

  // The order of these members matters: file is built from dir, and destruction runs backwards, so
  // the connection goes before the folder it works in.
  testing_support::TempDir dir{"sqlite"};
  std::string file = (dir.path() / "store.sqlite").string();
  SqliteConnection db{"test store"};
};

TEST_F(SqliteConnectionTest, RunBindsEveryKindOfValueAndReadsEachRow) {
  // Quotes and a statement inside the text must come back unchanged, which holds only if the value
  // is bound and not pasted into the SQL.
  const std::string text = "it's \"quoted\"; DROP TABLE t";
  ASSERT_TRUE(db.Run("INSERT INTO t VALUES(?, ?, ?)", {text, int64_t{7}, 0.5}, "adding").ok());
  ASSERT_TRUE(db.Run("INSERT INTO t VALUES(?, ?, ?)", {"b", nullptr, nullptr}, "adding").ok());
  std::vector<std::string> seen;
  ASSERT_TRUE(
      db.Run("SELECT k, n, x FROM t ORDER BY k", {}, "reading", [&](const SqliteStatement& row) {
          // Column numbers start at 0. SQLite reads a NULL as 0.0 when asked for a double, so the
          // row "b" prints 0.000000 and needs ColumnIsNull to tell its null apart from a zero.
          seen.push_back(std::string(row.ColumnBytes(0)) + " " +
                         (row.ColumnIsNull(1) ? "null" : std::to_string(row.ColumnInt(1))) + " " +
                         std::to_string(row.ColumnDouble(2)));
        }).ok());
  // "b" sorts before "it's", so the row added second comes first.
  EXPECT_EQ(seen, (std::vector<std::string>{"b null 0.000000", text + " 7 0.500000"}));
}

// A read run to its end leaves no transaction open, so the connection sees
// what another process commits afterwards.
TEST_F(SqliteConnectionTest, AReadLeavesNothingOpenBetweenRuns) {
  ASSERT_TRUE(db.Run("INSERT INTO t(k) VALUES('a'), ('b')", {}, "adding").ok());
  bool first = true;
  ASSERT_TRUE(db.Run("SELECT k FROM t", {}, "peeking", [&](const SqliteStatement&) {
                  first = false;
                }).ok());
  EXPECT_FALSE(first);
  // SQLite answers nonzero here while no transaction is open, so a read that had not been finished
  // with would show.
  EXPECT_TRUE(sqlite3_get_autocommit(db.handle()));
  sqlite3* other = Other();
  ASSERT_EQ(sqlite3_exec(other, "INSERT INTO t(k) VALUES('c')", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  // The listing must include "c", committed by the other handle after this connection's first
  // read.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "b", "c"}));
}

struct FailureCase {
  const char* name;
  std::function<engine::Status(SqliteConnection&)> run;
  const char* message;  // how the message begins
};

// Every failure is a Result of the one policy: "unavailable" naming the
// store and the work; nothing throws.
TEST_F(SqliteConnectionTest, FailuresComeBackAsUnavailableNamingTheStoreAndTheWork) {
  sqlite3* other = Other();
  // BEGIN IMMEDIATE takes the write lock at once, without writing a row. The insert below
  // therefore meets a locked database, while the other two cases fail on their own SQL text.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (const FailureCase& c : std::vector<FailureCase>{
           {"locked",
            [](SqliteConnection& db) {
              return db.Run("INSERT INTO t(k) VALUES(?)", {"x"}, "adding a key");
            },
            "test store failed while adding a key: database is locked"},
           {"bad statement",
            [](SqliteConnection& db) { return db.Run("SELECT nope FROM t", {}, "reading"); },
            "test store failed while preparing a statement: SQL logic error"},
           {"bad script", [](SqliteConnection& db) { return db.Exec("CREATE TABL t2(a)"); },
            "test store failed while running CREATE TABL"},
       }) {
    engine::Status failed = c.run(db);
    ASSERT_FALSE(failed.ok()) << c.name;
    EXPECT_EQ(failed.error().Kind(), "unavailable") << c.name;
    // Only the beginning is compared, so whatever detail follows it is left open.
    EXPECT_TRUE(failed.Message().starts_with(c.message)) << c.name << ": " << failed.Message();
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The insert that failed now succeeds on the same connection. As k is the primary key, this also
  // shows that the failed attempt stored no "x".
  EXPECT_TRUE(db.Run("INSERT INTO t(k) VALUES(?)", {"x"}, "adding a key").ok()) << "the lock went";
}

TEST(SqliteConnection, ADamagedFileIsDataLoss) {
  testing_support::TempDir dir("sqlite-damaged");
  const auto file = dir.path() / "store.sqlite";
  // The temporary stream is closed at the end of this statement, so all 8192 bytes are in the file
  // before Open sees it. They do not begin with SQLite's file header, so the file cannot be read
  // as a database.
  std::ofstream(file) << std::string(8192, 'x');
  SqliteConnection db("test store");
  engine::Status opened = db.Open(file.string(), 50);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().Kind(), "data-loss") << opened.error().FullText();
  // A failed open must not leave a half-open connection behind.
  EXPECT_FALSE(db.IsOpen());
}

}  // namespace
