/*
 * Checks who may read, query and write the messages of a conversation, judged by the
 * conversation's name. Each case acts as one player and tries all three kinds of access, which
 * must agree: all succeed or all end in "permission-denied".
 */
#include <gtest/gtest.h>

#include "tests/cloud/documents/documents_fixture.h"

namespace cloud_testing {
namespace {

using cloud::Map;

// A conversation name is "{a}_{b}": a name with more or fewer parts is
// nobody's, however its ends read.
TEST_F(DocumentsTest, ConversationNamesAdmitOnlyTheTwoPlayersTheyName) {
  // Three conversations hold a message; "_alice" and "alice__bob" hold none and must be refused
  // all the same, not reported as missing or empty.
  Put("directMessages/alice_bob_carol/messages/m", Map{{"senderId", "bob"}, {"text", "x"}});
  Put("directMessages/alice_/messages/m", Map{{"senderId", "bob"}, {"text", "x"}});
  Put("directMessages/alice_bob/messages/m", Map{{"senderId", "bob"}, {"text", "x"}});
  struct Case {
    const char* who;
    const char* conversation;
    bool allowed;
  };
  // Splitting "alice__bob" at the underscores gives "alice", an empty part and "bob", so it has
  // three parts although its ends name two players.
  const Case cases[] = {
      {"alice", "alice_bob", true},        {"bob", "alice_bob", true},
      {"alice", "alice_bob_carol", false}, {"carol", "alice_bob_carol", false},
      {"alice", "alice_", false},          {"alice", "_alice", false},
      {"alice", "alice__bob", false},
  };
  for (const auto& c : cases) {
    uid = c.who;
    std::string chat = std::string("directMessages/") + c.conversation + "/messages";
    EXPECT_EQ(ErrorKind(engine::AsVoidTask(db.Document(chat + "/m").GetSnapshotAsync())),
              c.allowed ? "<succeeded>" : "permission-denied")
        << c.who << " reads " << c.conversation;
    EXPECT_EQ(ErrorKind(engine::AsVoidTask(db.Collection(chat).GetSnapshotAsync())),
              c.allowed ? "<succeeded>" : "permission-denied")
        << c.who << " queries " << c.conversation;
    // The message names the acting player as its sender, so a refusal cannot be due to a false
    // sender. The id contains the player's name, so alice and bob each create a document of their
    // own in "alice_bob".
    EXPECT_EQ(ErrorKind(db.Document(chat + "/by-" + c.who).SetAsync({{"senderId", c.who}})),
              c.allowed ? "<succeeded>" : "permission-denied")
        << c.who << " writes to " << c.conversation;
  }
}

}  // namespace
}  // namespace cloud_testing
