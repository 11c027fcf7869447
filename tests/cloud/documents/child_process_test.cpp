/*
 * Starts this test program again as a child process on a given folder, and contains the helper
 * test the child runs. StartChild passes the mode and folder through the environment and selects
 * the helper with a gtest filter; in an ordinary run the mode is unset and the helper skips.
 * Acknowledged counts travel through a pipe that the child sees as descriptor 3. The caller reads
 * and closes that end, and collects the child with WaitChild.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/cloud/documents/child_process.h"
#include "tests/cloud/documents/documents_fixture.h"

// Declared outside the namespace, since inside it this would name a different variable from the C
// library's.
extern char** environ;

namespace cloud_testing {

Child StartChild(const std::string& mode, const std::string& folder) {
  Child child;
  int fds[2];
  if (pipe(fds) != 0) return child;
  // Everything the child needs is built before fork: after it only
  // async-signal-safe calls are allowed, as this process has threads.
  std::vector<std::string> env_strings = {"TRAILHUNT_DOCS_CHILD=" + mode,
                                          "TRAILHUNT_DOCS_FOLDER=" + folder};
  std::vector<char*> env;
  // No GTEST_* settings: sharding or an output file meant for this process
  // must not reach the helper.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TRAILHUNT_DOCS_", 15) != 0 && std::strncmp(*e, "GTEST_", 6) != 0)
      env.push_back(*e);
  // The entries are pointers into env_strings, which therefore must stay alive and unchanged until
  // execve.
  for (auto& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  char exe[] = "/proc/self/exe";
  char filter[] = "--gtest_filter=DocumentsChildProcess.Run";
  char brief[] = "--gtest_brief=1";
  char* argv[] = {exe, filter, brief, nullptr};
  pid_t pid = fork();
  if (pid == 0) {
    // The pipe may already have been given descriptor 3. If it is the write end, dup2 changes
    // nothing and closing it would lose the channel; if it is the read end, dup2 has already
    // replaced it.
    dup2(fds[1], 3);
    if (fds[0] != 3) close(fds[0]);
    if (fds[1] != 3) close(fds[1]);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    execve(exe, argv, env.data());
    // Reached when execve fails. _exit skips the exit handlers and buffered output copied from the
    // parent.
    _exit(127);
  }
  // While the parent held a write end, reading the acknowledgements would not reach end of file
  // after the child's death.
  close(fds[1]);
  child.pid = pid;
  child.acks = fds[0];
  return child;
}

int WaitChild(pid_t pid) {
  int status = 0;
  // -1000 lies outside both exit statuses (0 to 255) and negated signal numbers.
  if (waitpid(pid, &status, 0) != pid) return -1000;
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

namespace {

TEST(DocumentsChildProcess, Run) {
  const char* mode = std::getenv("TRAILHUNT_DOCS_CHILD");
  if (!mode) GTEST_SKIP() << "helper mode for tests that start a second process";
  engine::Debug::SetStderrEnabled(false);
  cloud::Documents db;
  ASSERT_TRUE(db.Open(std::getenv("TRAILHUNT_DOCS_FOLDER")).ok());
  auto doc = db.AsServer().Document("users/alice/userData/mainData");
  if (std::string(mode) == "write") {
    Ok(doc.SetAsync(cloud::Map{{"fromChild", true}}, cloud::SetOptions::MergeAll()));
  } else if (std::string(mode) == "increments") {
    for (int i = 1; i <= 10000; ++i) {
      auto t = doc.SetAsync(cloud::Map{{"count", cloud::FieldValue::Increment(1)}},
                            cloud::SetOptions::MergeAll());
      // Writes complete on the worker; no main-thread pumping needed.
      while (!t.IsCompleted()) std::this_thread::yield();
      ASSERT_TRUE(t.IsCompletedSuccessfully()) << t.Exception().FullText();
      std::string line = std::to_string(i) + "\n";
      // Sent after the increment has completed, so a reader that sees "2000" knows that 2000
      // increments were acknowledged.
      if (write(3, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    }
  }
  db.Close();
}

}  // namespace
}  // namespace cloud_testing
