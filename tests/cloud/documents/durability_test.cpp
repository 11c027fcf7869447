#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "tests/cloud/documents/child_process.h"
#include "tests/cloud/documents/documents_fixture.h"

namespace cloud_testing {
namespace {

// Reads acknowledged counts; kills the child once `kill_after` arrived and
// returns the last count acknowledged before it died.
int ReadAcks(const Child& child, int kill_after) {
  std::string pending;
  int last = 0;
  bool killed = false;
  char buf[4096];
  for (;;) {
    ssize_t n = read(child.acks, buf, sizeof buf);
    if (n <= 0) break;
    pending.append(buf, static_cast<size_t>(n));
    size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      last = std::stoi(pending.substr(0, nl));
      pending.erase(0, nl + 1);
    }
    if (!killed && last >= kill_after) {
      kill(child.pid, SIGKILL);
      killed = true;
    }
  }
  close(child.acks);
  return last;
}

TEST(Durability, EveryAcknowledgedIncrementSurvivesAKill) {
  testing_support::TempDir dir("docs-kill");
  auto child = StartChild("increments", dir.str());
  ASSERT_GT(child.pid, 0);
  int acknowledged = ReadAcks(child, 2000);
  int status = WaitChild(child.pid);
  ASSERT_EQ(status, -SIGKILL) << "the child ended before it was killed";
  ASSERT_GE(acknowledged, 2000);
  ASSERT_LT(acknowledged, 10000);

  cloud::Documents db;
  ASSERT_TRUE(db.Open(dir.str()).ok());
  EXPECT_EQ(Await(db.Inspect([](cloud::DocumentTable& t) { return t.IntegrityCheck(); })), "ok");
  auto snap = Await(db.AsServer().Document("users/alice/userData/mainData").GetSnapshotAsync());
  int64_t count = snap.Get<int64_t>("count");
  // The write in flight at the kill may or may not have committed.
  EXPECT_GE(count, acknowledged);
  EXPECT_LE(count, acknowledged + 1);
  db.Close();
}

}  // namespace
}  // namespace cloud_testing
