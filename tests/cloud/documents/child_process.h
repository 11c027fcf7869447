// A second process of this test program, running one of the helper modes of
// DocumentsChildProcess.Run on a shared cloud folder: what two players on
// one machine, or a killed game, look like to the store.
#pragma once

#include <sys/types.h>

#include <string>

namespace cloud_testing {

struct Child {
  pid_t pid = -1;
  int acks = -1;  // read end of the child's fd 3
};

// Modes: "write" sets {"fromChild": true} by merge on
// "users/alice/userData/mainData"; "increments" increments "count" there
// 10,000 times, writing each acknowledged count as a line to fd 3.
Child StartChild(const std::string& mode, const std::string& folder);
// The child's exit status, or -signal when it was killed.
int WaitChild(pid_t pid);

}  // namespace cloud_testing
