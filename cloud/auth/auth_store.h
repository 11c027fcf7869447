// The sign-in service's SQLite file (auth.db in the cloud folder, WAL):
// accounts, session-token hashes, mail-link and SMS-code hashes, and failed
// sign-in attempts. Only hashes of tokens and codes are stored. Every value
// is bound, never spliced into SQL. One thread uses a store at a time; two
// processes may share the file. A SQLite failure throws AuthStoreError.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "cloud/auth/user.h"

struct sqlite3;

namespace cloud {

class AuthStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
  explicit AuthStore(const std::string& path);  // throws AuthStoreError
  ~AuthStore();
  AuthStore(const AuthStore&) = delete;
  AuthStore& operator=(const AuthStore&) = delete;

  // email: lower-cased; phone: E.164.
  std::optional<AccountRecord> FindById(const std::string& user_id);
  std::optional<AccountRecord> FindByEmail(const std::string& email);
  std::optional<AccountRecord> FindByPhone(const std::string& phone);
  std::optional<AccountRecord> FindByProvider(const std::string& provider_id,
                                              const std::string& provider_uid);
  void Insert(const AccountRecord& account, int64_t now_ms);
  void SetEmailVerified(const std::string& user_id);
  void UpdateProfile(const std::string& user_id, const ProfileUpdate& update);

  void AddSession(const std::string& token_hash, const std::string& user_id, int64_t now_ms);
  std::optional<std::string> SessionUser(const std::string& token_hash);
  void DeleteSession(const std::string& token_hash);

  void AddFailedSignIn(const std::string& email, int64_t at_ms);
  int FailedSignInsSince(const std::string& email, int64_t since_ms);
  void ClearFailedSignIns(const std::string& email);

  void AddMailCode(const std::string& code_hash, const std::string& user_id, int64_t expires_at_ms);
  std::optional<MailCodeRecord> FindMailCode(const std::string& code_hash);
  void UseMailCode(const std::string& code_hash);

  void AddPhoneVerification(const std::string& id, const PhoneVerificationRecord& record,
                            const std::string& resend_token_hash);
  std::optional<PhoneVerificationRecord> FindPhoneVerification(const std::string& id);
  void SetPhoneVerificationTries(const std::string& id, int tries, bool done);
  // The number a resend token was issued for.
  std::optional<std::string> ResendTokenPhone(const std::string& resend_token_hash);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace cloud
