/*
 * Runs queries over small collections and compares the ids of the results, in order, with what is
 * expected. One fixture fills a collection whose score field holds different kinds, ties and a
 * gap, and the tests order, filter, limit or change that data. Others use their own documents to
 * test limits on numbers that a double cannot tell apart, or read the SQLite plan to see that a
 * query walks indexes.
 */
#include <gtest/gtest.h>

#include "tests/cloud/documents/documents_fixture.h"

namespace cloud_testing {
namespace {

using cloud::Map;

class Queries : public DocumentsTest {
 protected:
  // The base SetUp has to come first, since Put needs the store. The scores cover a tie between 5
  // and 5.0, text, null, a bool, and b with no score at all. Ascending, that gives e, g, f, a, c,
  // d.
  void SetUp() override {
    DocumentsTest::SetUp();
    Put(kItems + "/a", Map{{"score", 5}, {"kind", "x"}});
    Put(kItems + "/b", Map{{"kind", "x"}});
    Put(kItems + "/c", Map{{"score", 5.0}, {"kind", "y"}});
    Put(kItems + "/d", Map{{"score", "text"}});
    Put(kItems + "/e", Map{{"score", nullptr}});
    Put(kItems + "/f", Map{{"score", 2.5}, {"kind", "x"}});
    Put(kItems + "/g", Map{{"score", true}});
  }

  // Joins the ids without a separator, which stays unambiguous because the ids used here are
  // single letters. One string then checks order, count and membership together.
  std::string Ids(const cloud::Query& q) {
    std::string out;
    for (const auto& d : Await(q.GetSnapshotAsync())) out += d.Id();
    return out;
  }

  const std::string kItems = "users/alice/items";
};

TEST_F(Queries, OrderLimitAndFilters) {
  auto items = db.Collection(kItems);
  struct Case {
    const char* what;
    cloud::Query query;
    const char* ids;
  };
  std::vector<Case> cases = {
      {"no order: by id", items, "abcdefg"},
      {"ascending, kinds ordered, missing left out, ties by id", items.OrderBy("score"), "egfacd"},
      {"descending, ties by id descending", items.OrderByDescending("score"), "dcafge"},
      {"limit", items.OrderBy("score").Limit(2), "eg"},
      {"limit to last keeps the order", items.OrderBy("score").LimitToLast(3), "acd"},
      {"limit to last, descending", items.OrderByDescending("score").LimitToLast(2), "ge"},
      {"limit larger than the result", items.OrderBy("score").LimitToLast(50), "egfacd"},
      {"limit zero", items.OrderBy("score").Limit(0), ""},
      {"equality: integer and double equal", items.WhereEqualTo("score", 5), "ac"},
      {"equality on text", items.WhereEqualTo("kind", "x"), "abf"},
      {"equality with an order", items.WhereEqualTo("kind", "x").OrderByDescending("score"), "af"},
      {"two filters", items.WhereEqualTo("kind", "x").WhereEqualTo("score", 2.5), "f"},
      {"equality matching nothing", items.WhereEqualTo("kind", "z"), ""},
      {"equality with limit", items.WhereEqualTo("kind", "x").Limit(2), "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ids(c.query), c.ids) << c.what;
  // Without an order there is no defined end to count from, so the query is refused rather than
  // falling back to ids.
  EXPECT_EQ(ErrorKind(items.LimitToLast(2).GetSnapshotAsync()), "invalid-argument");
}

TEST_F(Queries, LimitsStayExactWhereTheIndexRoundsNumbers) {
  // 2^53 + 1 and 2^53 are one double; the exact order must still win.
  const std::string col = "users/alice/big";
  // The larger number gets the smaller id. If the two were treated as a tie, ids would decide and
  // Limit(1) would return a instead of b.
  Put(col + "/a", Map{{"n", int64_t{9007199254740993}}});
  Put(col + "/b", Map{{"n", int64_t{9007199254740992}}});
  Put(col + "/c", Map{{"n", cloud::Timestamp{1700000000, 5}}});
  Put(col + "/d", Map{{"n", cloud::Timestamp{1700000000, 4}}});
  auto q = db.Collection(col);
  EXPECT_EQ(Ids(q.OrderBy("n").Limit(1)), "b");
  EXPECT_EQ(Ids(q.OrderByDescending("n").LimitToLast(1)), "b");
  EXPECT_EQ(Ids(q.OrderByDescending("n").Limit(1)), "c");
  // The limit falls between the two timestamps, which differ by one nanosecond, so d must be kept
  // and c dropped.
  EXPECT_EQ(Ids(q.OrderBy("n").Limit(3)), "bad");
}

TEST_F(Queries, ChangedAndRemovedFieldsLeaveTheIndex) {
  Ok(db.Document(kItems + "/a").UpdateAsync(Map{{"score", cloud::FieldValue::Delete()}}));
  Ok(db.Document(kItems + "/f").UpdateAsync(Map{{"score", 100}}));
  Ok(db.Document(kItems + "/c").DeleteAsync());
  // A plain set replaces the document, so b gains a score of 6 and loses its kind. It therefore
  // joins the ordered result and leaves the kind filter.
  Ok(db.Document(kItems + "/b").SetAsync(Map{{"score", 6}}));
  EXPECT_EQ(Ids(db.Collection(kItems).OrderBy("score")), "egbfd");
  EXPECT_EQ(Ids(db.Collection(kItems).WhereEqualTo("kind", "x")), "af");
}

TEST_F(Queries, TheGamesLargeQueriesUseIndexes) {
  struct Case {
    cloud::Query query;
  };
  auto leaderboard = db.Collection("users").OrderByDescending("score");
  auto chat =
      db.Collection("directMessages/alice_bob/messages").OrderBy("timestamp").LimitToLast(50);
  auto tags = db.Collection("users").WhereEqualTo("userTag", "#abc123");
  for (const auto& q : {leaderboard, chat, tags}) {
    // The criteria are captured by value, so the function given to Inspect holds its own copy and
    // does not depend on the loop variable.
    std::string plan =
        Await(db.Inspect([criteria = q.criteria()](cloud::DocumentTable& t) { return t.QueryPlan(criteria); }));
    // These texts are SQLite's plan wording. The matching rows must come from field_order alone,
    // and the documents are then fetched through the index SQLite made for a key of the documents
    // table. A TEMP B-TREE would mean a separate sort, and SCAN a walk over a whole table or
    // index.
    EXPECT_NE(plan.find("USING COVERING INDEX field_order"), std::string::npos) << plan;
    EXPECT_NE(plan.find("USING INDEX sqlite_autoindex_documents_1"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
  }
}

}  // namespace
}  // namespace cloud_testing
