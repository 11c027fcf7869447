/*
 * Checks who may read, write and query which documents, and which profile fields other players get
 * to see. A test switches player by assigning the fixture's uid, which the database's identity
 * source returns, and then sends requests through db. Seeding and the final checks use Put and
 * Read instead, which go through the server handle and so work whoever is signed in.
 */
#include <gtest/gtest.h>

#include "tests/cloud/documents/documents_fixture.h"

namespace cloud_testing {
namespace {

using cloud::Map;

class AccessRulesTest : public DocumentsTest {
 protected:
  // The base SetUp has to run first, because it opens the database that Put writes to. Alice's
  // profile gets seven fields, private and public ones mixed, and the field tests below count on
  // exactly these.
  void SetUp() override {
    DocumentsTest::SetUp();
    Put("users/alice", Map{{"displayName", "Alice"},
                           {"score", 10},
                           {"email", "a@x"},
                           {"dateofBirth", "1/1/2000"},
                           {"location", "Rabat"},
                           {"userTag", "#AAAAAA"},
                           {"profilePicUrl", "http://p"}});
    Put("users/bob",
        Map{{"displayName", "Bob"}, {"score", 20}, {"email", "b@x"}, {"userTag", "#BBBBBB"}});
    Put("users/alice/userData/mainData", Map{{"totalPoints", 5}});
    Put("directMessages/alice_bob/messages/m1", Map{{"senderId", "alice"}, {"text", "hi"}});
    Put("directMessages/bob_carol/messages/m2", Map{{"senderId", "bob"}, {"text", "yo"}});
    Put("other/doc", Map{{"x", 1}});
  }
};

TEST_F(AccessRulesTest, WhoMayDoWhat) {
  using Act = std::function<engine::Task<void>(const cloud::Documents&)>;
  // These factories turn a path and its data into an Act that runs later, so they capture by
  // value. AsVoidTask drops the result type, which lets reads, queries and adds share one
  // signature with writes.
  auto get = [](std::string p) -> Act {
    return [p](const auto& d) { return engine::AsVoidTask(d.Document(p).GetSnapshotAsync()); };
  };
  auto set = [](std::string p, Map m) -> Act {
    return [p, m](const auto& d) { return d.Document(p).SetAsync(m); };
  };
  auto update = [](std::string p, Map m) -> Act {
    return [p, m](const auto& d) { return d.Document(p).UpdateAsync(m); };
  };
  auto remove = [](std::string p) -> Act {
    return [p](const auto& d) { return d.Document(p).DeleteAsync(); };
  };
  auto add = [](std::string c, Map m) -> Act {
    return [c, m](const auto& d) { return engine::AsVoidTask(d.Collection(c).AddAsync(m)); };
  };
  auto query = [](std::function<cloud::Query(const cloud::Documents&)> q) -> Act {
    return [q](const auto& d) { return engine::AsVoidTask(q(d).GetSnapshotAsync()); };
  };
  const std::string chat = "directMessages/alice_bob/messages";
  // One request by one player, where an empty `who` means nobody is signed in. A refused case must
  // end in "permission-denied"; failing with another kind does not count.
  struct Case {
    const char* who;
    const char* what;
    Act act;
    bool allowed;
  };
  // The cases run in order on one store, so messages and progress written by allowed ones stay
  // there for the later ones. The expected outcomes depend on the player, the path and the fields,
  // not on those leftovers.
  std::vector<Case> cases = {
      {"alice", "read her profile", get("users/alice"), true},
      {"alice", "read another profile (public part)", get("users/bob"), true},
      {"alice", "read another's progress", get("users/bob/userData/mainData"), false},
      {"alice", "write her progress", set("users/alice/userData/mainData", {{"a", 1}}), true},
      {"alice", "write under a missing own document", set("users/alice/x/y/z/w", {{"a", 1}}), true},
      {"alice", "write another profile", set("users/bob", {{"score", 999}}), false},
      {"alice", "update another's score", update("users/bob", {{"score", 999}}), false},
      {"alice", "delete another profile", remove("users/bob"), false},
      {"alice", "write another's progress", set("users/bob/userData/mainData", {{"a", 1}}), false},
      {"", "nobody reads a profile", get("users/alice"), false},
      {"", "nobody writes a profile", set("users/alice", {{"a", 1}}), false},
      {"", "nobody runs the leaderboard",
       query([](const auto& d) { return d.Collection("users").OrderByDescending("score"); }),
       false},
      {"alice", "leaderboard",
       query([](const auto& d) { return d.Collection("users").OrderByDescending("score"); }), true},
      {"alice", "player-tag check", query([](const auto& d) {
         // The tag is a public field, so filtering by it tells nothing new. Filtering or ordering
         // by a private field is refused, since a match on "b@x" would reveal whose address it is
         // even with the field removed from the result.
         return d.Collection("users").WhereEqualTo("userTag", "#BBBBBB");
       }),
       true},
      {"alice", "filter profiles by e-mail",
       query([](const auto& d) { return d.Collection("users").WhereEqualTo("email", "b@x"); }),
       false},
      {"alice", "order profiles by birth date",
       query([](const auto& d) { return d.Collection("users").OrderBy("dateofBirth"); }), false},
      {"alice", "query another's userData",
       query([](const auto& d) { return d.Collection("users/bob/userData"); }), false},
      {"alice", "read her conversation", get(chat + "/m1"), true},
      {"alice", "query her conversation",
       query([chat](const auto& d) { return d.Collection(chat).OrderBy("timestamp"); }), true},
      {"alice", "send as herself", add(chat, {{"senderId", "alice"}, {"text", "x"}}), true},
      {"bob", "send as himself", add(chat, {{"senderId", "bob"}, {"text", "x"}}), true},
      {"alice", "send as bob", add(chat, {{"senderId", "bob"}, {"text", "x"}}), false},
      {"alice", "send without a sender", add(chat, {{"text", "x"}}), false},
      {"bob", "edit alice's message", update(chat + "/m1", {{"text", "changed"}}), false},
      {"bob", "delete alice's message", remove(chat + "/m1"), false},
      {"carol", "read a conversation of others", get(chat + "/m1"), false},
      {"carol", "query a conversation of others",
       query([chat](const auto& d) { return d.Collection(chat); }), false},
      {"ali", "a prefix of a participant's id", get(chat + "/m1"), false},
      {"alice", "list all conversations",
       query([](const auto& d) { return d.Collection("directMessages"); }), false},
      {"alice", "any other collection", get("other/doc"), false},
      {"alice", "write any other collection", set("other/doc", {{"x", 2}}), false},
  };
  for (const auto& c : cases) {
    // The player is set before the request starts, and ErrorKind waits for its end, so changing
    // uid for the next case cannot affect a request still running.
    uid = c.who;
    std::string kind = ErrorKind(c.act(db));
    EXPECT_EQ(kind, c.allowed ? "<succeeded>" : "permission-denied") << c.who << ": " << c.what;
  }
  // Nothing refused was written.
  EXPECT_EQ(Read("users/bob").Get<int64_t>("score"), 20);
  // Bob takes part in this conversation, yet his edit and his delete of Alice's message were both
  // refused, so the text is still the seeded one.
  EXPECT_EQ(Read(chat + "/m1").Get<std::string>("text"), "hi");
  EXPECT_EQ(Read("other/doc").Get<int64_t>("x"), 1);
}

TEST_F(AccessRulesTest, OtherPlayersProfilesShowOnlyTheirPublicFields) {
  using Keys = std::vector<std::string>;
  auto own = Await(db.Document("users/alice").GetSnapshotAsync());
  EXPECT_TRUE(own.ContainsField("email"));
  auto other = Await(db.Document("users/bob").GetSnapshotAsync());
  // Bob was stored with four fields; "email" is missing here and the other three keep their stored
  // order.
  EXPECT_EQ(other.Fields().Keys(), (Keys{"displayName", "score", "userTag"}));

  auto board = Await(db.Collection("users").OrderByDescending("score").GetSnapshotAsync());
  ASSERT_EQ(board.Count(), 2u);
  // Descending by score puts Bob (20) before Alice (10). The filter works per document, so one
  // result holds his reduced profile and her full one.
  EXPECT_EQ(board.Documents()[0].Fields().Keys(), (Keys{"displayName", "score", "userTag"}));
  EXPECT_EQ(board.Documents()[1].Fields().Keys().size(), 7u);  // her own, whole

  // Carol has no profile of her own, so both documents reach her listener as those of other
  // players.
  uid = "carol";
  std::vector<Keys> seen;
  auto reg = db.Collection("users").OrderByDescending("score").Listen([&](const auto& s) {
    for (const auto& d : s) seen.push_back(d.Fields().Keys());
  });
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return seen.size() == 2; }));
  // The second entry is Alice's profile: of its seven fields, email, dateofBirth and location are
  // left out.
  EXPECT_EQ(seen[1], (Keys{"displayName", "score", "userTag", "profilePicUrl"}));
  // Ends the listener while `seen`, which its callback writes to, is still in scope.
  reg.Stop();
}

// A conversation name is "{a}_{b}": a name with more or fewer parts is
// nobody's, however its ends read.
TEST_F(DocumentsTest, ConversationNamesAdmitOnlyTheTwoPlayersTheyName) {
  Put("directMessages/alice_bob_carol/messages/m", Map{{"senderId", "bob"}, {"text", "x"}});
  Put("directMessages/alice_/messages/m", Map{{"senderId", "bob"}, {"text", "x"}});
  Put("directMessages/alice_bob/messages/m", Map{{"senderId", "bob"}, {"text", "x"}});
  struct Case {
    const char* who;
    const char* conversation;
    bool allowed;
  };
  // Split at "_", "alice_bob_carol" has three parts, so neither alice at its start nor carol at
  // its end gets in. "alice_" and "_alice" have an empty part, and "alice__bob" has an empty part
  // in the middle, making three.
  const Case cases[] = {
      {"alice", "alice_bob", true},        {"bob", "alice_bob", true},
      {"alice", "alice_bob_carol", false}, {"carol", "alice_bob_carol", false},
      {"alice", "alice_", false},          {"alice", "_alice", false},
      {"alice", "alice__bob", false},
  };
  for (const auto& c : cases) {
    uid = c.who;
    std::string chat = std::string("directMessages/") + c.conversation + "/messages";
    // Some of the refused conversations hold no message "m". They must still answer
    // "permission-denied", so the name decides before the document's absence matters.
    EXPECT_EQ(ErrorKind(engine::AsVoidTask(db.Document(chat + "/m").GetSnapshotAsync())),
              c.allowed ? "<succeeded>" : "permission-denied")
        << c.who << " reads " << c.conversation;
    EXPECT_EQ(ErrorKind(engine::AsVoidTask(db.Collection(chat).GetSnapshotAsync())),
              c.allowed ? "<succeeded>" : "permission-denied")
        << c.who << " queries " << c.conversation;
    // The sender is the writer, which meets the rule on senderId and leaves the conversation name
    // to decide. The id contains the player, so alice and bob write separate documents in
    // "alice_bob".
    EXPECT_EQ(ErrorKind(db.Document(chat + "/by-" + c.who).SetAsync({{"senderId", c.who}})),
              c.allowed ? "<succeeded>" : "permission-denied")
        << c.who << " writes to " << c.conversation;
  }
}

}  // namespace
}  // namespace cloud_testing
