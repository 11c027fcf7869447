/*
 * Makes cloud calls read as plain steps in a test: each helper waits for its task and turns a
 * failed one into a test failure that gives the cause.
 */
#include "tests/support/player_fixture.h"

namespace testing_support {

std::string PlayerFixture::SignUp(const std::string& email, const std::string& password) {
  auto created =
      Wait(Auth().CreateUserWithEmailAndPassword(email, password), "the sign-up of " + email);
  // An unfinished task has neither a result nor an exception to read.
  if (!created.IsCompleted()) return {};
  EXPECT_TRUE(created.IsCompletedSuccessfully()) << created.Exception().FullText();
  return created.IsCompletedSuccessfully() ? created.Result().user_id : std::string();
}

void PlayerFixture::Seed(const cloud::Documents& documents, const std::string& path,
                         cloud::Map fields) {
  auto write = Wait(documents.Document(path).SetAsync(std::move(fields)), "the write of " + path);
  // The exception is read only from a finished task. A failed assertion leaves this helper but not
  // the test that called it.
  ASSERT_TRUE(write.IsCompletedSuccessfully())
      << (write.IsCompleted() ? write.Exception().FullText() : "");
}

cloud::DocumentSnapshot PlayerFixture::Read(const cloud::Documents& documents,
                                            const std::string& path) {
  auto read = Wait(documents.Document(path).GetSnapshotAsync(), "the read of " + path);
  if (!read.IsCompleted()) return {};
  EXPECT_TRUE(read.IsCompletedSuccessfully()) << read.Exception().FullText();
  return read.IsCompletedSuccessfully() ? read.Result() : cloud::DocumentSnapshot();
}

}  // namespace testing_support
