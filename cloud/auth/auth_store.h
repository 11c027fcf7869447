// The sign-in service's SQLite file (auth.db in the cloud folder, WAL):
// accounts, session-token hashes, mail-link and SMS-code hashes, and failed
// sign-in attempts. Only hashes of tokens and codes are stored. Every value
// is bound, never spliced into SQL. One thread uses a store at a time; two
// processes may share the file. Every call reports a SQLite failure as its
// Result, under the cloud's SQLite error policy ("data-loss" for a damaged
// file, else "unavailable").
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cloud/auth/user.h"
#include "cloud/sqlite/sqlite_connection.h"
#include "engine/core/result.h"

namespace cloud {

struct AccountRecord {
  User user;
  std::string password_hash;  // empty for accounts without a password
  std::string provider_uid;   // Apple's subject; empty otherwise
};

struct MailCodeRecord {
  std::string user_id;
  int64_t expires_at_ms = 0;
  bool used = false;
};

struct PhoneVerificationRecord {
  std::string phone_number;
  std::string code_hash;
  int64_t created_at_ms = 0;
  int tries = 0;
  bool done = false;
};

class AuthStore {
 public:
  static engine::Result<std::unique_ptr<AuthStore>> Open(const std::string& path);
  AuthStore(const AuthStore&) = delete;
  AuthStore& operator=(const AuthStore&) = delete;

  // email: lower-cased; phone: E.164. Finds answer nullopt for no match.
  engine::Result<std::optional<AccountRecord>> FindById(const std::string& user_id);
  engine::Result<std::optional<AccountRecord>> FindByEmail(const std::string& email);
  engine::Result<std::optional<AccountRecord>> FindByPhone(const std::string& phone);
  engine::Result<std::optional<AccountRecord>> FindByProvider(const std::string& provider_id,
                                                              const std::string& provider_uid);
  engine::Status Insert(const AccountRecord& account, int64_t now_ms);
  engine::Status SetEmailVerified(const std::string& user_id);
  engine::Status UpdateProfile(const std::string& user_id, const ProfileUpdate& update);

  engine::Status AddSession(const std::string& token_hash, const std::string& user_id,
                            int64_t now_ms);
  engine::Result<std::optional<std::string>> SessionUser(const std::string& token_hash);
  engine::Status DeleteSession(const std::string& token_hash);

  engine::Status AddFailedSignIn(const std::string& email, int64_t at_ms);
  engine::Result<int> FailedSignInsSince(const std::string& email, int64_t since_ms);
  engine::Status ClearFailedSignIns(const std::string& email);

  engine::Status AddMailCode(const std::string& code_hash, const std::string& user_id,
                             int64_t expires_at_ms);
  engine::Result<std::optional<MailCodeRecord>> FindMailCode(const std::string& code_hash);
  engine::Status UseMailCode(const std::string& code_hash);

  engine::Status AddPhoneVerification(const std::string& id, const PhoneVerificationRecord& record,
                                      const std::string& resend_token_hash);
  engine::Result<std::optional<PhoneVerificationRecord>> FindPhoneVerification(
      const std::string& id);
  engine::Status SetPhoneVerificationTries(const std::string& id, int tries, bool done);
  // The number a resend token was issued for.
  engine::Result<std::optional<std::string>> ResendTokenPhone(const std::string& resend_token_hash);

 private:
  AuthStore() = default;
  engine::Result<std::optional<AccountRecord>> FindAccount(
      const std::string& where, std::initializer_list<SqliteParam> params);

  SqliteConnection db_{"auth store"};
};

}  // namespace cloud
