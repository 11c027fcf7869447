/*
 * Covers password accounts from sign-up to sign-out: input rules, failure limits, sessions kept
 * across restarts, mail links, profile changes and several devices on one cloud folder. Calls go
 * through the auth service, and the tests then look behind it at the SQLite database, the session
 * file on the device and the outbox where mail lands. Work finishes on a worker thread, so a task
 * is awaited through ErrorKind before files or rows are inspected. Time limits follow the
 * fixture's manual clock, so windows and expiry are tested without waiting.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cloud/auth/outbox.h"
#include "cloud/config/secrets.h"
#include "tests/cloud/auth/auth_fixture.h"

namespace cloud_test {
namespace {

using cloud::Auth;

// Reads raw bytes, so a database file can be searched for text that must not be in it. A missing
// file gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Opens its own read-only connection beside the running service and returns the first column of
// the first row. An SQL error, no row and NULL come back alike as an empty string. Finalizing or
// closing a null handle does nothing, so the failure path needs no extra checks.
std::string QueryText(const std::string& db_path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

class EmailAccount : public AuthFixture {};

TEST_F(EmailAccount, SignUpSignsInAnUnverifiedAccountAndAnnouncesItOnTheMainThread) {
  int events = 0;
  bool on_main = false;
  // Registered before the sign-up, because the event under test belongs to that call.
  auth_->AddStateChangedListener([&] {
    ++events;
    on_main = engine::MainThread::IsMainThread();
  });
  auto user = SignUp("New.Player@Example.com", "hunter22");

  EXPECT_EQ(user.user_id.size(), 28u);
  for (char c : user.user_id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  // The address was typed in mixed case and comes back in lower case.
  EXPECT_EQ(user.email, "new.player@example.com");
  EXPECT_FALSE(user.email_verified);
  EXPECT_EQ(user.provider_id, "password");
  EXPECT_FALSE(user.display_name.has_value());
  EXPECT_EQ(auth_->CurrentUserId(), user.user_id);
  ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return events == 1; }));
  EXPECT_TRUE(on_main);

  // Only an argon2id hash of the password reaches the cloud folder.
  auto db = (std::filesystem::path(cloud_.str()) / "auth.db").string();
  EXPECT_TRUE(QueryText(db, "SELECT password_hash FROM accounts").starts_with("$argon2id$"));
  EXPECT_EQ(ReadFile(db).find("hunter22"), std::string::npos);
}

TEST_F(EmailAccount, SignUpRefusesBadInput) {
  SignUp("taken@example.com");
  // Rows pair an input with the error kind it must give. The last one is the taken address in
  // other capitals, which shows that uniqueness ignores case.
  struct Case {
    const char* email;
    const char* password;
    const char* kind;
  } cases[] = {
      {"not-an-email", "secret1", "invalid-email"},
      {"two words@example.com", "secret1", "invalid-email"},
      {"", "secret1", "invalid-email"},
      {"ok@example.com", "12345", "weak-password"},
      {"ok@example.com", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "weak-password"},  // 5 letters, 10 bytes
      {"TAKEN@example.COM", "secret1", "email-already-in-use"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorKind(auth_->CreateUserWithEmailAndPassword(c.email, c.password)), c.kind)
        << c.email << " / " << c.password;
  // Six letters in seven bytes pass, so the minimum of six counts characters, not bytes. The
  // literal is split because a hex escape takes in as many hex digits as follow, and "abcde" would
  // be read as part of it.
  EXPECT_EQ(ErrorKind(auth_->CreateUserWithEmailAndPassword("six@example.com",
                                                            "\xC3\xA9"
                                                            "abcde")),
            "<ok>");
}

TEST(EmailSyntax, AcceptsLocalAtDomainDotTldOnly) {
  for (const char* good : {"a@b.co", "first.last+tag@sub.example.org", "x_y-z@my-host.example.ma"})
    EXPECT_TRUE(Auth::IsValidEmail(good)) << good;
  // Beyond missing parts and whitespace, the list holds dots at the start or doubled, a domain
  // label that begins with a hyphen, and a last label that is one letter long or contains a digit.
  for (const char* bad : {"plain", "@example.com", "a@", "a@localhost", "a@@b.com", "a@b@c.com",
                          "a b@c.com", "a@b .com", ".a@b.com", "a..b@c.com", "a@-b.com", "a@b.c",
                          "a@b.c0m", "a@b..com", "a\n@b.com"})
    EXPECT_FALSE(Auth::IsValidEmail(bad)) << bad;
}

TEST_F(EmailAccount, SignInChecksTheAccountAndThePassword) {
  auto created = SignUp("player@example.com");
  auth_->SignOut();
  EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("nobody@example.com", "secret1")),
            "user-not-found");
  EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "secret2")),
            "wrong-password");
  // A malformed address is refused for its syntax and is not reported as an unknown user.
  EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@", "secret1")), "invalid-email");
  EXPECT_EQ(auth_->CurrentUserId(), "");

  auto task = auth_->SignInWithEmailAndPassword("PLAYER@example.com", "secret1");
  ASSERT_EQ(ErrorKind(task), "<ok>");
  EXPECT_EQ(task.Result().user_id, created.user_id);
  EXPECT_EQ(auth_->CurrentUserId(), created.user_id);
}

TEST_F(EmailAccount, FiveFailuresWithinTenMinutesBlockSignInUntilTheWindowPasses) {
  SignUp("player@example.com");
  auth_->SignOut();
  // The failures fall at minutes 0, 1, 2, 3 and 4, which leaves the clock at minute 5.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "wrong!")),
              "wrong-password");
    clock_.AdvanceMinutes(1);
  }
  // The right password does not help while the account is blocked.
  EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "secret1")),
            "too-many-requests");
  // At minute 10.5 the failure from minute 0 has left the window and four remain. The blocked try
  // at minute 5 must not have counted, or there would be five again.
  clock_.AdvanceMinutes(5.5);  // the first failure is now more than 10 minutes old
  EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "secret1")), "<ok>");
}

TEST_F(EmailAccount, SuccessClearsEarlierFailures) {
  SignUp("player@example.com");
  // The clock does not move in this test, so the eight failures share one window. The second batch
  // of four is still answered "wrong-password" because the success in between wiped the first.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "wrong!")),
              "wrong-password");
  EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "secret1")), "<ok>");
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "wrong!")),
              "wrong-password");
  EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "secret1")), "<ok>");
}

TEST_F(EmailAccount, SessionSurvivesARestartAsATokenWhoseHashOnlyTheCloudKeeps) {
  auto user = SignUp("player@example.com");
  auto token_file = std::filesystem::path(device_.str()) / "auth" / "session";
  // The file holds the bare token and nothing else, so its contents can be hashed and compared
  // directly.
  auto token = ReadFile(token_file);
  EXPECT_EQ(token.size(), 64u);
  struct stat info {};
  ASSERT_EQ(::stat(token_file.c_str(), &info), 0);
  // Read and write for the owner, nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  auto db = (std::filesystem::path(cloud_.str()) / "auth.db").string();
  // The cloud row stores the SHA-256 of the token in hex; the token itself must not turn up in the
  // database file.
  EXPECT_EQ(QueryText(db, "SELECT token_hash FROM sessions"), cloud::Secrets::Sha256Hex(token));
  EXPECT_EQ(ReadFile(db).find(token), std::string::npos);
  // Walks the whole device folder to show that the token file is the sole regular file there.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(device_.path()))
    if (entry.is_regular_file()) {
      EXPECT_EQ(entry.path(), token_file);
    }

  Restart();
  ASSERT_TRUE(auth_->CurrentUser());
  // Compares the whole user, so a field lost in the restart would show up as well as a wrong id.
  EXPECT_EQ(*auth_->CurrentUser(), user);

  auto out = auth_->SignOut();
  // Waiting here matters: the checks below look at the file and the row after the sign-out has
  // finished.
  EXPECT_EQ(ErrorKind(out), "<ok>");
  EXPECT_FALSE(std::filesystem::exists(token_file));
  EXPECT_EQ(QueryText(db, "SELECT COUNT(*) FROM sessions"), "0");
  Restart();
  EXPECT_FALSE(auth_->CurrentUser());
}

TEST_F(EmailAccount, AKeptTokenTheCloudDoesNotKnowSignsNobodyIn) {
  SignUp("player@example.com");
  // The service is closed first, so the replaced token is what the next open reads.
  auth_.reset();
  auto token_file = std::filesystem::path(device_.str()) / "auth" / "session";
  // Right length, but no session row has its hash.
  std::ofstream(token_file, std::ios::trunc) << std::string(64, 'a');
  // Capturing starts before Open because the warning is logged while the service opens. The stale
  // file is also deleted, so a later start does not try it again.
  engine::LogCapture log;
  auth_ = Open();
  EXPECT_FALSE(auth_->CurrentUser());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Auth: the kept session is no longer valid; nobody is signed in."));
  EXPECT_FALSE(std::filesystem::exists(token_file));
}

TEST_F(EmailAccount, SignOutTakesEffectAtOnceAndASecondSignInReplacesTheSession) {
  SignUp("one@example.com");
  // Signs up while the first account is still signed in. One session row remains, and it belongs
  // to the second user.
  auto second = SignUp("two@example.com");
  auto db = (std::filesystem::path(cloud_.str()) / "auth.db").string();
  EXPECT_EQ(QueryText(db, "SELECT COUNT(*) FROM sessions"), "1");
  EXPECT_EQ(QueryText(db, "SELECT user_id FROM sessions"), second.user_id);

  int events = 0;
  // Added after both sign-ups were drained, so the count covers the sign-out alone.
  auth_->AddStateChangedListener([&] { ++events; });
  auto out = auth_->SignOut();
  // The user disappears within the SignOut call itself; the task covers the remaining work.
  EXPECT_FALSE(auth_->CurrentUser());  // before the worker has run
  EXPECT_EQ(auth_->CurrentUserId(), "");
  EXPECT_EQ(ErrorKind(out), "<ok>");
  EXPECT_EQ(events, 1);
}

TEST_F(EmailAccount, VerificationMailLinkVerifiesOnceAndReloadShowsIt) {
  auto user = SignUp("player@example.com");
  // The sign-up flow: ask for the mail, then sign out without waiting.
  auto sent = auth_->SendEmailVerification();
  // The sign-out is issued before the mail task is awaited, yet the mail must still go out to the
  // account that asked for it.
  auth_->SignOut();
  ASSERT_EQ(ErrorKind(sent), "<ok>");

  auto mail = cloud::Outbox::LatestMailTo(cloud_.str(), "player@example.com");
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->subject, "Verify your email for hunt-test");
  EXPECT_TRUE(mail->link.starts_with("https://hunt-test.trailhunt.local/verify?oobCode="))
      << mail->link;
  auto db = (std::filesystem::path(cloud_.str()) / "auth.db").string();
  // The link has a single query parameter, so everything after the first equals sign is the code.
  // The database file must not contain it in plain form.
  auto code = mail->link.substr(mail->link.find('=') + 1);
  EXPECT_EQ(ReadFile(db).find(code), std::string::npos);

  ASSERT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "secret1")), "<ok>");
  EXPECT_FALSE(auth_->CurrentUser()->email_verified);
  EXPECT_EQ(ErrorKind(auth_->FollowLink(mail->link)), "<ok>");
  EXPECT_FALSE(auth_->CurrentUser()->email_verified);  // a copy until reloaded
  auto reloaded = auth_->Reload();
  ASSERT_EQ(ErrorKind(reloaded), "<ok>");
  EXPECT_TRUE(reloaded.Result().email_verified);
  EXPECT_TRUE(auth_->CurrentUser()->email_verified);
  EXPECT_EQ(reloaded.Result().user_id, user.user_id);

  // The code was used up by the first visit, so the same link is refused.
  EXPECT_EQ(ErrorKind(auth_->FollowLink(mail->link)), "invalid-action-code");
}

TEST_F(EmailAccount, MailLinksExpireAfterADayAndOnlyTheProjectsLinksCount) {
  SignUp("player@example.com");
  ASSERT_EQ(ErrorKind(auth_->SendEmailVerification()), "<ok>");
  auto link = cloud::Outbox::LatestMailTo(cloud_.str(), "player@example.com")->link;
  auto code = link.substr(link.find('=') + 1);
  // In turn: an unknown code, another project's host, plain http, extra text after a real code, a
  // missing oobCode and an empty link. Three of them carry the real code, and none may use it up:
  // the genuine link must later answer "expired" rather than "invalid".
  for (const std::string& bad :
       {std::string("https://hunt-test.trailhunt.local/verify?oobCode=unknown"),
        "https://other.trailhunt.local/verify?oobCode=" + code,
        "http://hunt-test.trailhunt.local/verify?oobCode=" + code,
        "https://hunt-test.trailhunt.local/verify?oobCode=" + code + "'--",
        std::string("https://hunt-test.trailhunt.local/verify?mode=verifyEmail"), std::string()})
    EXPECT_EQ(ErrorKind(auth_->FollowLink(bad)), "invalid-action-code") << bad;

  // Exactly 1'440 minutes; a link is already expired when it is a full day old.
  clock_.AdvanceMinutes(24 * 60);
  EXPECT_EQ(ErrorKind(auth_->FollowLink(link)), "expired-action-code");
}

TEST_F(EmailAccount, UpdateProfileAndReloadNeedASignedInUser) {
  SignUp("player@example.com");
  ASSERT_EQ(ErrorKind(auth_->UpdateUserProfile({"Amina", "https://example.com/a.png"})), "<ok>");
  EXPECT_EQ(auth_->CurrentUser()->display_name, "Amina");
  // The second look comes after a restart, so the profile must have been stored and not merely
  // changed in memory.
  Restart();
  EXPECT_EQ(auth_->CurrentUser()->display_name, "Amina");
  EXPECT_EQ(auth_->CurrentUser()->photo_url, "https://example.com/a.png");

  auth_->SignOut();
  EXPECT_EQ(ErrorKind(auth_->Reload()), "no-current-user");
  EXPECT_EQ(ErrorKind(auth_->UpdateUserProfile({"X", {}})), "no-current-user");
  EXPECT_EQ(ErrorKind(auth_->SendEmailVerification()), "no-current-user");
}

TEST_F(EmailAccount, TwoDevicesShareOneCloudFolderWithTheirOwnSessions) {
  auto first = SignUp("one@example.com");
  // Declared before the second service, so its folder is removed after that service is gone.
  testing_support::TempDir other_device("device");
  auto settings = Settings();
  // Cloud folder, clock and config stay shared; a separate device folder means a separate session
  // file, so the second service starts with nobody signed in.
  settings.device_dir = other_device.str();
  auto opened = Auth::Open(settings);
  ASSERT_TRUE(opened.ok());
  auto& second = *opened.value();
  EXPECT_EQ(second.CurrentUserId(), "");
  auto task = second.SignInWithEmailAndPassword("one@example.com", "secret1");
  ASSERT_EQ(ErrorKind(task), "<ok>");
  EXPECT_EQ(task.Result().user_id, first.user_id);
  ASSERT_EQ(ErrorKind(second.SignOut()), "<ok>");
  Restart();  // the other device's sign-out ended only its own session
  EXPECT_EQ(auth_->CurrentUserId(), first.user_id);
}

TEST_F(EmailAccount, AClosedServiceAnswersUnavailable) {
  // The object outlives Close, and calls on it still return tasks that finish with an error
  // instead of hanging.
  auth_->Close();
  EXPECT_EQ(ErrorKind(auth_->SignInWithEmailAndPassword("player@example.com", "secret1")),
            "unavailable");
  EXPECT_EQ(ErrorKind(auth_->SignOut()), "unavailable");
}

TEST_F(EmailAccount, DefaultInstanceIsOpenedByTheCompositionRootAndResetBetweenTests) {
  // The fixture's own auth_ is a separate instance and does not register itself as the default.
  EXPECT_EQ(Auth::DefaultInstance(), nullptr);
  ASSERT_TRUE(Auth::OpenDefault(Settings()).ok());
  ASSERT_NE(Auth::DefaultInstance(), nullptr);
  // Resetting the process state drops the default instance, which keeps it from leaking into the
  // next test.
  engine::ProcessState::ResetAll();
  EXPECT_EQ(Auth::DefaultInstance(), nullptr);
}

}  // namespace
}  // namespace cloud_test
