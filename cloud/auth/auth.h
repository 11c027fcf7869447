// The sign-in service stand-in: accounts in the cloud folder's auth.db,
// e-mail and password (argon2id hashes), Apple identity tokens, phone codes.
// Work runs on the service's worker thread and completes engine::Tasks; the
// sign-in state event and phone outcomes arrive on the main thread.
//
// The session survives a restart: the device folder keeps only a random
// session token (auth/session, mode 0600) and the cloud only its SHA-256;
// opening the service with the same folders brings the same user back.
// Verification mails go to outbox/mail/*.eml with a single-use link that
// expires after 24 hours; FollowLink verifies it and Reload makes the
// signed-in user see the change.
//
// Every operation asks cloud::Faults first, with the op kinds "auth.signUp",
// "auth.signIn", "auth.signOut", "auth.reload", "auth.updateProfile",
// "auth.sendVerification", "auth.followLink", "auth.phone" and
// "auth.credential", and the path: the e-mail for sign-up and sign-in; the
// signed-in user's e-mail (else phone number, else id) for sign-out, reload,
// profile updates and verification mails; the link for FollowLink; the
// phone number for "auth.phone"; the provider id ("apple.com", "phone") for
// credentials.
//
// Open, Close, VerifyPhoneNumber and the default-instance calls belong to
// the main thread; everything else is safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/auth/credential.h"
#include "cloud/auth/phone_auth_provider.h"
#include "cloud/auth/user.h"
#include "cloud/config/cloud_config.h"
#include "engine/core/result.h"
#include "engine/core/task.h"

namespace cloud {

// The sign-in service's own kinds of failure, beside the shared ones of
// engine::ErrorKind ("unavailable", "invalid-argument", ...).
namespace AuthErrorKind {
inline constexpr std::string_view kInvalidEmail = "invalid-email";
inline constexpr std::string_view kWeakPassword = "weak-password";
inline constexpr std::string_view kEmailAlreadyInUse = "email-already-in-use";
inline constexpr std::string_view kUserNotFound = "user-not-found";
inline constexpr std::string_view kWrongPassword = "wrong-password";
inline constexpr std::string_view kTooManyRequests = "too-many-requests";
inline constexpr std::string_view kInvalidCredential = "invalid-credential";
inline constexpr std::string_view kAccountExistsWithDifferentCredential =
    "account-exists-with-different-credential";
inline constexpr std::string_view kInvalidPhoneNumber = "invalid-phone-number";
inline constexpr std::string_view kInvalidVerificationId = "invalid-verification-id";
inline constexpr std::string_view kInvalidVerificationCode = "invalid-verification-code";
inline constexpr std::string_view kSessionExpired = "session-expired";
inline constexpr std::string_view kNoCurrentUser = "no-current-user";
inline constexpr std::string_view kInvalidActionCode = "invalid-action-code";
inline constexpr std::string_view kExpiredActionCode = "expired-action-code";
}  // namespace AuthErrorKind

struct AuthSettings {
  std::string cloud_dir;
  std::string device_dir;
  CloudConfig config;  // project id (mail links) and the Apple audience and keys
  // Milliseconds since the epoch for expiries and the sign-in rate limit;
  // empty: the system clock. Tests pass a clock they advance.
  std::function<int64_t()> now_ms;
  // argon2id cost; the defaults are libsodium's "interactive" level. Hashes
  // carry their own cost, so a store stays readable when these change.
  unsigned long long password_ops_limit = 2;
  size_t password_mem_limit = 64u << 20;
};

class AuthCore;

class Auth {
 public:
  static constexpr int kCodeLifetimeMinutes = 5;
  static constexpr int kCodeTries = 5;
  static constexpr int kLinkLifetimeHours = 24;
  static constexpr int kMaxFailedSignIns = 5;
  static constexpr int kFailedSignInWindowMinutes = 10;

  static engine::Result<std::unique_ptr<Auth>> Open(AuthSettings settings);
  ~Auth();
  Auth(const Auth&) = delete;
  Auth& operator=(const Auth&) = delete;
  // Lets queued work finish, then stops the worker. Later calls fail with
  // "unavailable".
  void Close();

  // The process-wide instance the game reaches; null until OpenDefault.
  static Auth* DefaultInstance();
  static engine::Status OpenDefault(AuthSettings settings);
  static void CloseDefault();

  std::optional<User> CurrentUser() const;
  std::string CurrentUserId() const;  // empty when nobody is signed in

  // Creates the account and signs it in. Errors: "invalid-email",
  // "weak-password" (under 6 characters), "email-already-in-use".
  engine::Task<User> CreateUserWithEmailAndPassword(std::string email, std::string password);
  // Errors: "invalid-email", "user-not-found", "wrong-password",
  // "too-many-requests" (5 failures within 10 minutes).
  engine::Task<User> SignInWithEmailAndPassword(std::string email, std::string password);
  // Apple ("invalid-credential") or phone ("invalid-verification-id",
  // "invalid-verification-code", "session-expired"); creates the account on
  // its first sign-in.
  engine::Task<User> SignInWithCredential(Credential credential);
  // Signed out at once (the event follows on the main thread); the task
  // completes once the session token is gone from both folders.
  engine::Task<void> SignOut();
  // Errors: "no-current-user", "user-not-found".
  engine::Task<User> Reload();
  engine::Task<void> UpdateUserProfile(ProfileUpdate update);
  // To the user signed in at the call, even when a sign-out follows at once.
  engine::Task<void> SendEmailVerification();
  // Errors: "invalid-action-code" (unknown, malformed or used link),
  // "expired-action-code".
  engine::Task<void> FollowLink(std::string url);

  PhoneAuthProvider& PhoneProvider() { return *phone_; }

  // Runs on the main thread after every sign-in and sign-out.
  using ListenerId = int;
  ListenerId AddStateChangedListener(std::function<void()> listener);
  void RemoveStateChangedListener(ListenerId id);

  static bool IsValidEmail(std::string_view email);
  static bool IsValidPhoneNumber(std::string_view phone);

 private:
  explicit Auth(std::shared_ptr<AuthCore> core);
  std::shared_ptr<AuthCore> core_;
  std::unique_ptr<PhoneAuthProvider> phone_;
};

}  // namespace cloud
