#include "cloud/auth/auth_store.h"

#include <utility>

namespace cloud {
namespace {

SqliteParam Opt(const std::optional<std::string>& text) {
  if (text) return std::string_view(*text);
  return nullptr;
}
SqliteParam TextOrNull(const std::string& text) {
  if (text.empty()) return nullptr;
  return std::string_view(text);
}
int64_t Flag(bool on) {
  return on ? 1 : 0;
}

std::string Text(const SqliteStatement& row, int col) {
  return std::string(row.ColumnBytes(col));
}
std::optional<std::string> OptText(const SqliteStatement& row, int col) {
  if (row.ColumnIsNull(col)) return std::nullopt;
  return Text(row, col);
}

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  user_id TEXT PRIMARY KEY,
  email TEXT UNIQUE,
  password_hash TEXT,
  display_name TEXT,
  photo_url TEXT,
  phone_number TEXT UNIQUE,
  email_verified INTEGER NOT NULL DEFAULT 0,
  provider_id TEXT NOT NULL,
  provider_uid TEXT,
  created_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS accounts_provider ON accounts(provider_id, provider_uid)
  WHERE provider_uid IS NOT NULL;
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS failed_sign_ins (email TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS failed_sign_ins_email ON failed_sign_ins(email, at);
CREATE TABLE IF NOT EXISTS mail_codes (
  code_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS phone_verifications (
  id TEXT PRIMARY KEY,
  phone_number TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  tries INTEGER NOT NULL DEFAULT 0,
  done INTEGER NOT NULL DEFAULT 0,
  resend_token_hash TEXT
);
)sql";

constexpr const char* kAccountColumns =
    "SELECT user_id, email, password_hash, display_name, photo_url, phone_number, "
    "email_verified, provider_id, provider_uid FROM accounts ";

AccountRecord ReadAccount(const SqliteStatement& s) {
  AccountRecord r;
  r.user.user_id = Text(s, 0);
  r.user.email = OptText(s, 1);
  r.password_hash = Text(s, 2);
  r.user.display_name = OptText(s, 3);
  r.user.photo_url = OptText(s, 4);
  r.user.phone_number = OptText(s, 5);
  r.user.email_verified = s.ColumnInt(6) != 0;
  r.user.provider_id = Text(s, 7);
  r.provider_uid = Text(s, 8);
  return r;
}

}  // namespace

engine::Result<std::unique_ptr<AuthStore>> AuthStore::Open(const std::string& path) {
  std::unique_ptr<AuthStore> store(new AuthStore());
  if (engine::Status opened = store->db_.Open(path, 5000); !opened.ok()) return opened.error();
  if (engine::Status made = store->db_.Exec(kSchema); !made.ok()) return made.error();
  return store;
}

engine::Result<std::optional<AccountRecord>> AuthStore::FindAccount(
    const std::string& where, std::initializer_list<SqliteParam> params) {
  std::optional<AccountRecord> found;
  engine::Status read = db_.Run(std::string(kAccountColumns) + where, params, "reading an account",
                                [&](const SqliteStatement& row) {
                                  if (!found) found = ReadAccount(row);
                                });
  if (!read.ok()) return read.error();
  return found;
}

engine::Result<std::optional<AccountRecord>> AuthStore::FindById(const std::string& user_id) {
  return FindAccount("WHERE user_id = ?", {user_id});
}

engine::Result<std::optional<AccountRecord>> AuthStore::FindByEmail(const std::string& email) {
  return FindAccount("WHERE email = ?", {email});
}

engine::Result<std::optional<AccountRecord>> AuthStore::FindByPhone(const std::string& phone) {
  return FindAccount("WHERE phone_number = ?", {phone});
}

engine::Result<std::optional<AccountRecord>> AuthStore::FindByProvider(
    const std::string& provider_id, const std::string& provider_uid) {
  return FindAccount("WHERE provider_id = ? AND provider_uid = ?", {provider_id, provider_uid});
}

engine::Status AuthStore::Insert(const AccountRecord& a, int64_t now_ms) {
  return db_.Run(
      "INSERT INTO accounts (user_id, email, password_hash, display_name, photo_url, "
      "phone_number, email_verified, provider_id, provider_uid, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {a.user.user_id, Opt(a.user.email), TextOrNull(a.password_hash), Opt(a.user.display_name),
       Opt(a.user.photo_url), Opt(a.user.phone_number), Flag(a.user.email_verified),
       a.user.provider_id, TextOrNull(a.provider_uid), now_ms},
      "adding an account");
}

engine::Status AuthStore::SetEmailVerified(const std::string& user_id) {
  return db_.Run("UPDATE accounts SET email_verified = 1 WHERE user_id = ?", {user_id},
                 "verifying an e-mail address");
}

engine::Status AuthStore::UpdateProfile(const std::string& user_id, const ProfileUpdate& update) {
  if (update.display_name)
    if (engine::Status set = db_.Run("UPDATE accounts SET display_name = ? WHERE user_id = ?",
                                     {*update.display_name, user_id}, "updating a profile");
        !set.ok())
      return set;
  if (update.photo_url)
    return db_.Run("UPDATE accounts SET photo_url = ? WHERE user_id = ?",
                   {*update.photo_url, user_id}, "updating a profile");
  return engine::Ok();
}

engine::Status AuthStore::AddSession(const std::string& token_hash, const std::string& user_id,
                                     int64_t now_ms) {
  return db_.Run("INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?, ?, ?)",
                 {token_hash, user_id, now_ms}, "adding a session");
}

engine::Result<std::optional<std::string>> AuthStore::SessionUser(const std::string& token_hash) {
  std::optional<std::string> user;
  engine::Status read =
      db_.Run("SELECT user_id FROM sessions WHERE token_hash = ?", {token_hash},
              "reading a session", [&](const SqliteStatement& row) { user = Text(row, 0); });
  if (!read.ok()) return read.error();
  return user;
}

engine::Status AuthStore::DeleteSession(const std::string& token_hash) {
  return db_.Run("DELETE FROM sessions WHERE token_hash = ?", {token_hash}, "ending a session");
}

engine::Status AuthStore::AddFailedSignIn(const std::string& email, int64_t at_ms) {
  return db_.Run("INSERT INTO failed_sign_ins (email, at) VALUES (?, ?)", {email, at_ms},
                 "counting a failed sign-in");
}

engine::Result<int> AuthStore::FailedSignInsSince(const std::string& email, int64_t since_ms) {
  int count = 0;
  engine::Status read =
      db_.Run("SELECT COUNT(*) FROM failed_sign_ins WHERE email = ? AND at > ?", {email, since_ms},
              "counting failed sign-ins",
              [&](const SqliteStatement& row) { count = static_cast<int>(row.ColumnInt(0)); });
  if (!read.ok()) return read.error();
  return count;
}

engine::Status AuthStore::ClearFailedSignIns(const std::string& email) {
  return db_.Run("DELETE FROM failed_sign_ins WHERE email = ?", {email},
                 "clearing failed sign-ins");
}

engine::Status AuthStore::AddMailCode(const std::string& code_hash, const std::string& user_id,
                                      int64_t expires_at_ms) {
  return db_.Run("INSERT INTO mail_codes (code_hash, user_id, expires_at) VALUES (?, ?, ?)",
                 {code_hash, user_id, expires_at_ms}, "adding a mail link");
}

engine::Result<std::optional<MailCodeRecord>> AuthStore::FindMailCode(
    const std::string& code_hash) {
  std::optional<MailCodeRecord> code;
  engine::Status read =
      db_.Run("SELECT user_id, expires_at, used FROM mail_codes WHERE code_hash = ?", {code_hash},
              "reading a mail link", [&](const SqliteStatement& row) {
                code = MailCodeRecord{Text(row, 0), row.ColumnInt(1), row.ColumnInt(2) != 0};
              });
  if (!read.ok()) return read.error();
  return code;
}

engine::Status AuthStore::UseMailCode(const std::string& code_hash) {
  return db_.Run("UPDATE mail_codes SET used = 1 WHERE code_hash = ?", {code_hash},
                 "using a mail link");
}

engine::Status AuthStore::AddPhoneVerification(const std::string& id,
                                               const PhoneVerificationRecord& r,
                                               const std::string& resend_token_hash) {
  return db_.Run(
      "INSERT INTO phone_verifications (id, phone_number, code_hash, created_at, tries, "
      "done, resend_token_hash) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {id, r.phone_number, r.code_hash, r.created_at_ms, int64_t{r.tries}, Flag(r.done),
       resend_token_hash},
      "adding a phone verification");
}

engine::Result<std::optional<PhoneVerificationRecord>> AuthStore::FindPhoneVerification(
    const std::string& id) {
  std::optional<PhoneVerificationRecord> record;
  engine::Status read = db_.Run(
      "SELECT phone_number, code_hash, created_at, tries, done FROM phone_verifications "
      "WHERE id = ?",
      {id}, "reading a phone verification", [&](const SqliteStatement& row) {
        record = PhoneVerificationRecord{Text(row, 0), Text(row, 1), row.ColumnInt(2),
                                         static_cast<int>(row.ColumnInt(3)), row.ColumnInt(4) != 0};
      });
  if (!read.ok()) return read.error();
  return record;
}

engine::Status AuthStore::SetPhoneVerificationTries(const std::string& id, int tries, bool done) {
  return db_.Run("UPDATE phone_verifications SET tries = ?, done = ? WHERE id = ?",
                 {int64_t{tries}, Flag(done), id}, "counting a phone code try");
}

engine::Result<std::optional<std::string>> AuthStore::ResendTokenPhone(
    const std::string& resend_token_hash) {
  std::optional<std::string> phone;
  engine::Status read =
      db_.Run("SELECT phone_number FROM phone_verifications WHERE resend_token_hash = ?",
              {resend_token_hash}, "reading a resend token",
              [&](const SqliteStatement& row) { phone = Text(row, 0); });
  if (!read.ok()) return read.error();
  return phone;
}

}  // namespace cloud
