// PlayerFixture: one player's phone and the real cloud for tests of the
// game: the engine, the device on the fixture's device folder with its
// preferences, and the cloud on the fixture's cloud folder (a
// LayeredFixture). SignUp makes an account and leaves it signed in; Wait
// waits for a task that the cloud's workers complete; Seed and Read write
// and read the player's documents directly, through the access rules.
#pragma once

#include <string>

#include "cloud/auth/auth.h"
#include "cloud/documents/documents.h"
#include "engine/core/task.h"
#include "tests/support/layered_fixture.h"

namespace testing_support {

class PlayerFixture : public LayeredFixture {
 protected:
  scenes::GameStartupSettings Layers() override { return With(kDevice | kPreferences | kCloud); }

  // Creates an account with an e-mail address and signs it in: its user
  // id, or "" (with a failure) when the sign-up fails.
  std::string SignUp(const std::string& email = "amal@example.com",
                     const std::string& password = "secret-1");

  // Steps frames until the task is complete (failing the test when it never
  // is) and hands it back.
  template <class T>
  engine::Task<T> Wait(engine::Task<T> task, const std::string& what = "the task") {
    WaitFor([&] { return task.IsCompleted(); }, what);
    return task;
  }

  // Sets a document as the signed-in player; a failed write fails the test.
  void Seed(const std::string& path, cloud::Map fields) { Seed(Docs(), path, std::move(fields)); }
  // A document as the signed-in player reads it; empty (and a failure) when
  // the read fails.
  cloud::DocumentSnapshot Read(const std::string& path) { return Read(Docs(), path); }
  // The same past the access rules, as the cloud's own functions write and
  // read: another player's documents, a profile before its player exists.
  void SeedAsServer(const std::string& path, cloud::Map fields) {
    Seed(Docs().AsServer(), path, std::move(fields));
  }
  cloud::DocumentSnapshot ReadAsServer(const std::string& path) {
    return Read(Docs().AsServer(), path);
  }
  // "users/<uid>/userData/mainData": the player's progress.
  static std::string ProgressPath(const std::string& uid) {
    return "users/" + uid + "/userData/mainData";
  }

  static cloud::Auth& Auth() { return *cloud::Auth::DefaultInstance(); }
  static cloud::Documents& Docs() { return cloud::Documents::DefaultInstance(); }

 private:
  void Seed(const cloud::Documents& documents, const std::string& path, cloud::Map fields);
  cloud::DocumentSnapshot Read(const cloud::Documents& documents, const std::string& path);
};

}  // namespace testing_support
