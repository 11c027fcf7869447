#include "cloud/auth/auth_store.h"

#include <sqlite3.h>

#include <utility>
#include <variant>
#include <vector>

namespace cloud {
namespace {

using Value = std::variant<std::nullptr_t, int64_t, std::string>;

Value Opt(const std::optional<std::string>& text) {
  if (text) return *text;
  return nullptr;
}
Value TextOrNull(const std::string& text) {
  if (text.empty()) return nullptr;
  return text;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail("prepare");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(std::initializer_list<Value> values) {
    int i = 1;
    for (const auto& v : values) {
      int rc = SQLITE_OK;
      if (std::holds_alternative<std::nullptr_t>(v))
        rc = sqlite3_bind_null(stmt_, i);
      else if (auto* n = std::get_if<int64_t>(&v))
        rc = sqlite3_bind_int64(stmt_, i, *n);
      else {
        const auto& s = std::get<std::string>(v);
        rc = sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) Fail("bind");
      ++i;
    }
    return *this;
  }
  // True while a row is available.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail("step");
    return false;
  }
  void Run() {
    while (Step()) {
    }
  }
  std::string Text(int col) const {
    auto* p = sqlite3_column_text(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col))
             : std::string();
  }
  std::optional<std::string> OptText(int col) const {
    if (sqlite3_column_type(stmt_, col) == SQLITE_NULL) return std::nullopt;
    return Text(col);
  }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw AuthStoreError(std::string("auth store ") + what + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw AuthStoreError("auth store: " + text);
  }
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

std::optional<AccountRecord> ReadAccount(Statement& s) {
  if (!s.Step()) return std::nullopt;
  AccountRecord r;
  r.user.user_id = s.Text(0);
  r.user.email = s.OptText(1);
  r.password_hash = s.Text(2);
  r.user.display_name = s.OptText(3);
  r.user.photo_url = s.OptText(4);
  r.user.phone_number = s.OptText(5);
  r.user.email_verified = s.Int(6) != 0;
  r.user.provider_id = s.Text(7);
  r.provider_uid = s.Text(8);
  return r;
}

}  // namespace

AuthStore::AuthStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw AuthStoreError("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  try {
    Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    Exec(db_, kSchema);
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

AuthStore::~AuthStore() {
  sqlite3_close(db_);
}

std::optional<AccountRecord> AuthStore::FindById(const std::string& user_id) {
  Statement s(db_, (std::string(kAccountColumns) + "WHERE user_id = ?").c_str());
  s.Bind({user_id});
  return ReadAccount(s);
}

std::optional<AccountRecord> AuthStore::FindByEmail(const std::string& email) {
  Statement s(db_, (std::string(kAccountColumns) + "WHERE email = ?").c_str());
  s.Bind({email});
  return ReadAccount(s);
}

std::optional<AccountRecord> AuthStore::FindByPhone(const std::string& phone) {
  Statement s(db_, (std::string(kAccountColumns) + "WHERE phone_number = ?").c_str());
  s.Bind({phone});
  return ReadAccount(s);
}

std::optional<AccountRecord> AuthStore::FindByProvider(const std::string& provider_id,
                                                       const std::string& provider_uid) {
  Statement s(
      db_, (std::string(kAccountColumns) + "WHERE provider_id = ? AND provider_uid = ?").c_str());
  s.Bind({provider_id, provider_uid});
  return ReadAccount(s);
}

void AuthStore::Insert(const AccountRecord& a, int64_t now_ms) {
  Statement s(db_,
              "INSERT INTO accounts (user_id, email, password_hash, display_name, photo_url, "
              "phone_number, email_verified, provider_id, provider_uid, created_at) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  s.Bind({a.user.user_id, Opt(a.user.email), TextOrNull(a.password_hash), Opt(a.user.display_name),
          Opt(a.user.photo_url), Opt(a.user.phone_number), int64_t{a.user.email_verified ? 1 : 0},
          a.user.provider_id, TextOrNull(a.provider_uid), now_ms});
  s.Run();
}

void AuthStore::SetEmailVerified(const std::string& user_id) {
  Statement s(db_, "UPDATE accounts SET email_verified = 1 WHERE user_id = ?");
  s.Bind({user_id}).Run();
}

void AuthStore::UpdateProfile(const std::string& user_id, const ProfileUpdate& update) {
  if (update.display_name) {
    Statement s(db_, "UPDATE accounts SET display_name = ? WHERE user_id = ?");
    s.Bind({*update.display_name, user_id}).Run();
  }
  if (update.photo_url) {
    Statement s(db_, "UPDATE accounts SET photo_url = ? WHERE user_id = ?");
    s.Bind({*update.photo_url, user_id}).Run();
  }
}

void AuthStore::AddSession(const std::string& token_hash, const std::string& user_id,
                           int64_t now_ms) {
  Statement s(db_, "INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?, ?, ?)");
  s.Bind({token_hash, user_id, now_ms}).Run();
}

std::optional<std::string> AuthStore::SessionUser(const std::string& token_hash) {
  Statement s(db_, "SELECT user_id FROM sessions WHERE token_hash = ?");
  s.Bind({token_hash});
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

void AuthStore::DeleteSession(const std::string& token_hash) {
  Statement s(db_, "DELETE FROM sessions WHERE token_hash = ?");
  s.Bind({token_hash}).Run();
}

void AuthStore::AddFailedSignIn(const std::string& email, int64_t at_ms) {
  Statement s(db_, "INSERT INTO failed_sign_ins (email, at) VALUES (?, ?)");
  s.Bind({email, at_ms}).Run();
}

int AuthStore::FailedSignInsSince(const std::string& email, int64_t since_ms) {
  Statement s(db_, "SELECT COUNT(*) FROM failed_sign_ins WHERE email = ? AND at > ?");
  s.Bind({email, since_ms});
  return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

void AuthStore::ClearFailedSignIns(const std::string& email) {
  Statement s(db_, "DELETE FROM failed_sign_ins WHERE email = ?");
  s.Bind({email}).Run();
}

void AuthStore::AddMailCode(const std::string& code_hash, const std::string& user_id,
                            int64_t expires_at_ms) {
  Statement s(db_, "INSERT INTO mail_codes (code_hash, user_id, expires_at) VALUES (?, ?, ?)");
  s.Bind({code_hash, user_id, expires_at_ms}).Run();
}

std::optional<MailCodeRecord> AuthStore::FindMailCode(const std::string& code_hash) {
  Statement s(db_, "SELECT user_id, expires_at, used FROM mail_codes WHERE code_hash = ?");
  s.Bind({code_hash});
  if (!s.Step()) return std::nullopt;
  return MailCodeRecord{s.Text(0), s.Int(1), s.Int(2) != 0};
}

void AuthStore::UseMailCode(const std::string& code_hash) {
  Statement s(db_, "UPDATE mail_codes SET used = 1 WHERE code_hash = ?");
  s.Bind({code_hash}).Run();
}

void AuthStore::AddPhoneVerification(const std::string& id, const PhoneVerificationRecord& r,
                                     const std::string& resend_token_hash) {
  Statement s(db_,
              "INSERT INTO phone_verifications (id, phone_number, code_hash, created_at, tries, "
              "done, resend_token_hash) VALUES (?, ?, ?, ?, ?, ?, ?)");
  s.Bind({id, r.phone_number, r.code_hash, r.created_at_ms, int64_t{r.tries},
          int64_t{r.done ? 1 : 0}, resend_token_hash})
      .Run();
}

std::optional<PhoneVerificationRecord> AuthStore::FindPhoneVerification(const std::string& id) {
  Statement s(db_,
              "SELECT phone_number, code_hash, created_at, tries, done FROM phone_verifications "
              "WHERE id = ?");
  s.Bind({id});
  if (!s.Step()) return std::nullopt;
  return PhoneVerificationRecord{s.Text(0), s.Text(1), s.Int(2), static_cast<int>(s.Int(3)),
                                 s.Int(4) != 0};
}

void AuthStore::SetPhoneVerificationTries(const std::string& id, int tries, bool done) {
  Statement s(db_, "UPDATE phone_verifications SET tries = ?, done = ? WHERE id = ?");
  s.Bind({int64_t{tries}, int64_t{done ? 1 : 0}, id}).Run();
}

std::optional<std::string> AuthStore::ResendTokenPhone(const std::string& resend_token_hash) {
  Statement s(db_, "SELECT phone_number FROM phone_verifications WHERE resend_token_hash = ?");
  s.Bind({resend_token_hash});
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

}  // namespace cloud
