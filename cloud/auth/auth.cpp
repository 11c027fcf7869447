#include "cloud/auth/auth.h"

#include <sodium.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "cloud/auth/apple_token_verifier.h"
#include "cloud/auth/auth_store.h"
#include "cloud/config/file_io.h"
#include "cloud/config/secrets.h"
#include "cloud/config/service_worker.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/core/timers.h"

namespace cloud {
namespace fs = std::filesystem;

namespace {

constexpr int64_t kMinuteMs = 60'000;
constexpr const char* kPasswordProvider = "password";

int64_t SystemNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string FormatTime(int64_t ms, const char* format) {
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, format, &tm);
  return buffer;
}

// Outbox files sort by the time they were written.
std::string OutboxName(int64_t now_ms, const char* extension) {
  static std::atomic<int> sequence{0};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%013lld-%06d-", static_cast<long long>(now_ms),
                sequence.fetch_add(1) % 1000000);
  return buffer + Secrets::RandomHex(3) + extension;
}

std::string FaultPath(const std::optional<User>& user) {
  if (!user) return {};
  if (user->email) return *user->email;
  if (user->phone_number) return *user->phone_number;
  return user->user_id;
}

engine::Error Fail(std::string_view kind, const char* message) {
  return engine::Error(kind, message);
}

}  // namespace

// Everything behind Auth; shared with PhoneAuthProvider and with work posted
// to the main thread, which holds it weakly.
class AuthCore : public std::enable_shared_from_this<AuthCore> {
 public:
  AuthCore(AuthSettings s, std::unique_ptr<AuthStore> st)
      : settings(std::move(s)),
        store(std::move(st)),
        verifier(settings.config.apple_keys, settings.config.apple_audience) {}

  AuthSettings settings;
  std::unique_ptr<AuthStore> store;  // worker thread only, after Open
  AppleTokenVerifier verifier;

  mutable std::mutex mutex;
  std::optional<User> current;
  std::string session_token;
  std::map<int, std::function<void()>> listeners;
  int next_listener = 1;

  bool closed = false;

  ServiceWorker worker;  // last: joined before the members above go

  int64_t Now() const { return settings.now_ms(); }
  fs::path SessionFile() const { return fs::path(settings.device_dir) / "auth" / "session"; }
  fs::path Outbox(const char* kind) const { return fs::path(settings.cloud_dir) / "outbox" / kind; }

  std::optional<User> Current() const {
    std::lock_guard lock(mutex);
    return current;
  }

  template <class T>
  engine::Task<T> Job(std::string_view op, std::string_view path,
                      std::function<engine::Result<T>()> work) {
    return worker.Run<T>(op, path, std::move(work));
  }

  void NotifyStateChanged() {
    std::weak_ptr<AuthCore> weak = weak_from_this();
    engine::MainThread::Post([weak] {
      auto self = weak.lock();
      if (!self) return;
      std::vector<std::function<void()>> run;
      {
        std::lock_guard lock(self->mutex);
        for (auto& [id, fn] : self->listeners) run.push_back(fn);
      }
      for (auto& fn : run) fn();
    });
  }

  engine::Result<std::string> NewUserId() {
    for (;;) {
      auto id = Secrets::RandomId(28);
      auto taken = store->FindById(id);
      if (!taken.ok()) return taken.error();
      if (!*taken) return id;
    }
  }

  // Worker thread: a new session for the account replaces the one in use.
  engine::Result<User> StartSession(const AccountRecord& account) {
    std::string old;
    {
      std::lock_guard lock(mutex);
      old = session_token;
    }
    if (!old.empty())
      if (engine::Status ended = store->DeleteSession(Secrets::Sha256Hex(old)); !ended.ok())
        return ended.error();
    std::string token = Secrets::RandomHex(32);
    const std::string hash = Secrets::Sha256Hex(token);
    if (engine::Status added = store->AddSession(hash, account.user.user_id, Now()); !added.ok())
      return added.error();
    auto written = FileIo::WriteAtomic(SessionFile(), token, 0600);
    if (!written.ok()) {
      // The session must not outlive the token file; the write's failure is
      // what the caller needs to hear.
      (void)store->DeleteSession(hash);
      return written.error();
    }
    {
      std::lock_guard lock(mutex);
      session_token = std::move(token);
      current = account.user;
    }
    NotifyStateChanged();
    return account.user;
  }

  void ForgetDeviceSession(const char* why) {
    std::error_code ec;
    fs::remove(SessionFile(), ec);
    engine::Debug::LogWarning(std::string("Auth: ") + why + "; nobody is signed in.");
  }

  void RestoreSession() {
    auto text = FileIo::ReadAll(SessionFile());
    if (!text.ok()) return;
    std::string token = text.value();
    bool hex = token.size() == 64;
    for (char c : token) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!hex) return ForgetDeviceSession("the kept session is damaged");
    auto account = SessionAccount(token);
    if (!account.ok()) {
      engine::Debug::LogWarning("Auth: cannot restore the session: " + account.Message());
      return;
    }
    if (!*account) return ForgetDeviceSession("the kept session is no longer valid");
    std::lock_guard lock(mutex);
    current = (*account)->user;
    session_token = std::move(token);
  }

  // The account a session token signs in; nullopt when it signs in nobody.
  engine::Result<std::optional<AccountRecord>> SessionAccount(const std::string& token) {
    auto user_id = store->SessionUser(Secrets::Sha256Hex(token));
    if (!user_id.ok()) return user_id.error();
    if (!*user_id) return std::optional<AccountRecord>();
    return store->FindById(**user_id);
  }

  engine::Result<User> SignInApple(const Credential& credential) {
    auto identity = verifier.Verify(credential.id_token, credential.raw_nonce, Now() / 1000);
    if (!identity.ok()) return identity.error();
    const auto& id = identity.value();
    auto found = store->FindByProvider(Credential::kAppleProvider, id.subject);
    if (!found.ok()) return found.error();
    if (*found) return StartSession(**found);
    AccountRecord record;
    if (id.email) {
      record.user.email = Lower(*id.email);
      auto same_email = store->FindByEmail(*record.user.email);
      if (!same_email.ok()) return same_email.error();
      if (*same_email)
        return Fail(AuthErrorKind::kAccountExistsWithDifferentCredential,
                    "An account already exists with the same email address but "
                    "different sign-in credentials.");
    }
    auto user_id = NewUserId();
    if (!user_id.ok()) return user_id.error();
    record.user.user_id = *user_id;
    record.user.email_verified = id.email.has_value() && id.email_verified;
    record.user.provider_id = Credential::kAppleProvider;
    record.provider_uid = id.subject;
    if (engine::Status added = store->Insert(record, Now()); !added.ok()) return added.error();
    return StartSession(record);
  }

  engine::Result<User> SignInPhone(const Credential& credential) {
    auto invalid_id = [] {
      return Fail(AuthErrorKind::kInvalidVerificationId,
                  "The verification ID used to create the phone auth credential is invalid.");
    };
    if (credential.verification_id.empty()) return invalid_id();
    auto found = store->FindPhoneVerification(credential.verification_id);
    if (!found.ok()) return found.error();
    if (!*found) return invalid_id();
    const PhoneVerificationRecord& record = **found;
    if (record.done || record.tries >= Auth::kCodeTries ||
        Now() - record.created_at_ms >= Auth::kCodeLifetimeMinutes * kMinuteMs)
      return Fail(AuthErrorKind::kSessionExpired,
                  "The sms code has expired. Please re-send the verification code to try "
                  "again.");
    if (!Secrets::Equal(Secrets::Sha256Hex(credential.verification_code), record.code_hash)) {
      int tries = record.tries + 1;
      if (engine::Status counted = store->SetPhoneVerificationTries(
              credential.verification_id, tries, tries >= Auth::kCodeTries);
          !counted.ok())
        return counted.error();
      return Fail(AuthErrorKind::kInvalidVerificationCode,
                  "The sms verification code used to create the phone auth credential is "
                  "invalid.");
    }
    if (engine::Status used =
            store->SetPhoneVerificationTries(credential.verification_id, record.tries, true);
        !used.ok())
      return used.error();
    auto account = store->FindByPhone(record.phone_number);
    if (!account.ok()) return account.error();
    if (*account) return StartSession(**account);
    AccountRecord created;
    auto user_id = NewUserId();
    if (!user_id.ok()) return user_id.error();
    created.user.user_id = *user_id;
    created.user.phone_number = record.phone_number;
    created.user.provider_id = Credential::kPhoneProvider;
    if (engine::Status added = store->Insert(created, Now()); !added.ok()) return added.error();
    return StartSession(created);
  }

  using CodeSent = std::pair<std::string, std::string>;  // verification id, resend token

  engine::Result<CodeSent> SendCode(const PhoneVerificationOptions& options) {
    const auto& number = options.phone_number;
    if (!Auth::IsValidPhoneNumber(number))
      return Fail(AuthErrorKind::kInvalidPhoneNumber,
                  "The format of the phone number provided is incorrect. Enter "
                  "the number in E.164 format.");
    if (!options.resend_token.empty()) {
      auto phone = store->ResendTokenPhone(Secrets::Sha256Hex(options.resend_token));
      if (!phone.ok()) return phone.error();
      if (!*phone || **phone != number)
        return Fail(engine::ErrorKind::kInvalidArgument,
                    "The resend token does not belong to this phone number.");
    }
    const int64_t now = Now();
    std::string code = Secrets::RandomDigits(6);
    std::string id = Secrets::RandomId(32);
    std::string resend = Secrets::RandomId(24);
    if (engine::Status added = store->AddPhoneVerification(
            id, {number, Secrets::Sha256Hex(code), now, 0, false}, Secrets::Sha256Hex(resend));
        !added.ok())
      return added.error();
    nlohmann::json sms = {
        {"to", number},
        {"code", code},
        {"time", FormatTime(now, "%Y-%m-%dT%H:%M:%SZ")},
        {"text", code + " is your verification code for " + settings.config.project_id + "."}};
    auto written = FileIo::WriteAtomic(Outbox("sms") / OutboxName(now, ".json"), sms.dump(2));
    if (!written.ok()) return written.error();
    return CodeSent{id, resend};
  }

  void PostFailed(std::shared_ptr<PhoneVerificationListener> listener, engine::Error error) {
    engine::MainThread::Post([listener, error] {
      if (listener->on_verification_failed) listener->on_verification_failed(error);
    });
  }

  void VerifyPhone(const PhoneVerificationOptions& options,
                   std::shared_ptr<PhoneVerificationListener> listener) {
    int delay = 0;
    if (auto fault = Faults::Take("auth.phone", options.phone_number)) {
      switch (fault->kind) {
        case Fault::Kind::Fail:
          return PostFailed(listener, fault->error);
        case Fault::Kind::Cancel:
          return PostFailed(listener, engine::Error(engine::ErrorKind::kCancelled,
                                                    "The phone verification was cancelled."));
        case Fault::Kind::NoSnapshot:
          return;
        case Fault::Kind::Delay:
          delay = fault->frames;
          break;
      }
    }
    const double start = engine::Time::unscaledTime();
    std::weak_ptr<AuthCore> weak = weak_from_this();
    bool posted = worker.Post([this, options, listener, delay, start, weak] {
      engine::Result<CodeSent> sent =
          ServiceWorker::Guarded<CodeSent>([&] { return SendCode(options); });
      auto deliver = [weak, listener, sent, start, timeout_ms = options.timeout_ms] {
        if (!sent.ok()) {
          if (listener->on_verification_failed) listener->on_verification_failed(sent.error());
          return;
        }
        if (listener->on_code_sent) listener->on_code_sent(sent.value().first, sent.value().second);
        // The time-out counts only once the code is out, so it never comes first.
        if (auto self = weak.lock())
          self->StartTimeout(start + timeout_ms / 1000.0, sent.value().first, listener);
      };
      if (delay <= 0)
        engine::MainThread::Post(deliver);
      else
        Faults::AfterFrames(delay, deliver);
    });
    if (!posted)
      PostFailed(listener, engine::Error(engine::ErrorKind::kUnavailable, "the service is closed"));
  }

  // At the unscaled time `deadline`, the listener hears that the code was
  // not retrieved automatically, unless the service closed first.
  void StartTimeout(double deadline, const std::string& verification_id,
                    std::shared_ptr<PhoneVerificationListener> listener) {
    std::weak_ptr<AuthCore> weak = weak_from_this();
    engine::Timers::After(deadline - engine::Time::unscaledTime(),
                          [weak, listener = std::move(listener), id = verification_id] {
                            auto self = weak.lock();
                            if (!self || self->closed) return;
                            engine::MainThread::Post([listener, id] {
                              if (listener->on_code_auto_retrieval_timeout)
                                listener->on_code_auto_retrieval_timeout(id);
                            });
                          });
  }

  void Close() {
    if (closed) return;
    closed = true;
    worker.Close();
  }
};

// ---------------------------------------------------------------------------

Auth::Auth(std::shared_ptr<AuthCore> core)
    : core_(std::move(core)), phone_(std::make_unique<PhoneAuthProvider>(core_)) {}

Auth::~Auth() {
  Close();
}

void Auth::Close() {
  core_->Close();
}

engine::Result<std::unique_ptr<Auth>> Auth::Open(AuthSettings settings) {
  using Result = engine::Result<std::unique_ptr<Auth>>;
  if (sodium_init() < 0)
    return Result::Fail(engine::ErrorKind::kInternal, "libsodium failed to initialise");
  if (settings.cloud_dir.empty() || settings.device_dir.empty())
    return Result::Fail(engine::ErrorKind::kInvalidArgument,
                        "the sign-in service needs a cloud and a device folder");
  std::error_code ec;
  for (const auto& dir :
       {fs::path(settings.cloud_dir) / "outbox" / "mail",
        fs::path(settings.cloud_dir) / "outbox" / "sms", fs::path(settings.device_dir) / "auth"}) {
    fs::create_directories(dir, ec);
    if (ec)
      return Result::Fail(engine::ErrorKind::kUnavailable,
                          "cannot create " + dir.string() + ": " + ec.message());
  }
  if (!settings.now_ms) settings.now_ms = SystemNowMs;
  auto store = AuthStore::Open((fs::path(settings.cloud_dir) / "auth.db").string());
  if (!store.ok()) return store.error();
  auto core = std::make_shared<AuthCore>(std::move(settings), std::move(store).value());
  core->RestoreSession();
  return std::unique_ptr<Auth>(new Auth(std::move(core)));
}

namespace {
std::unique_ptr<Auth> g_default;
}

Auth* Auth::DefaultInstance() {
  return g_default.get();
}

engine::Status Auth::OpenDefault(AuthSettings settings) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    engine::ProcessState::Register("cloud::Auth", [] { Auth::CloseDefault(); });
  });
  CloseDefault();
  auto opened = Open(std::move(settings));
  if (!opened.ok()) return opened.error();
  g_default = std::move(opened).value();
  return engine::Ok();
}

void Auth::CloseDefault() {
  if (!g_default) return;
  g_default->Close();
  g_default.reset();
}

std::optional<User> Auth::CurrentUser() const {
  return core_->Current();
}

std::string Auth::CurrentUserId() const {
  std::lock_guard lock(core_->mutex);
  return core_->current ? core_->current->user_id : std::string();
}

engine::Task<User> Auth::CreateUserWithEmailAndPassword(std::string email, std::string password) {
  AuthCore* c = core_.get();
  return c->Job<User>("auth.signUp", email, [c, email, password]() -> engine::Result<User> {
    if (!IsValidEmail(email))
      return Fail(AuthErrorKind::kInvalidEmail, "The email address is badly formatted.");
    if (Utf8Length(password) < 6)
      return Fail(AuthErrorKind::kWeakPassword, "The password must be 6 characters long or more.");
    const std::string normalized = Lower(email);
    auto existing = c->store->FindByEmail(normalized);
    if (!existing.ok()) return existing.error();
    if (*existing)
      return Fail(AuthErrorKind::kEmailAlreadyInUse,
                  "The email address is already in use by another account.");
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(),
                              c->settings.password_ops_limit, c->settings.password_mem_limit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
      return Fail(engine::ErrorKind::kInternal, "password hashing ran out of memory");
    auto user_id = c->NewUserId();
    if (!user_id.ok()) return user_id.error();
    AccountRecord record;
    record.user.user_id = *user_id;
    record.user.email = normalized;
    record.user.provider_id = kPasswordProvider;
    record.password_hash = hash;
    if (engine::Status added = c->store->Insert(record, c->Now()); !added.ok())
      return added.error();
    return c->StartSession(record);
  });
}

engine::Task<User> Auth::SignInWithEmailAndPassword(std::string email, std::string password) {
  AuthCore* c = core_.get();
  return c->Job<User>("auth.signIn", email, [c, email, password]() -> engine::Result<User> {
    if (!IsValidEmail(email))
      return Fail(AuthErrorKind::kInvalidEmail, "The email address is badly formatted.");
    const std::string normalized = Lower(email);
    auto found = c->store->FindByEmail(normalized);
    if (!found.ok()) return found.error();
    if (!*found)
      return Fail(AuthErrorKind::kUserNotFound,
                  "There is no user record corresponding to this identifier.");
    const AccountRecord& account = **found;
    const int64_t now = c->Now();
    auto failures =
        c->store->FailedSignInsSince(normalized, now - kFailedSignInWindowMinutes * kMinuteMs);
    if (!failures.ok()) return failures.error();
    if (*failures >= kMaxFailedSignIns)
      return Fail(AuthErrorKind::kTooManyRequests,
                  "Access to this account has been temporarily disabled due to many failed "
                  "login attempts. Try again later.");
    if (account.password_hash.empty() ||
        crypto_pwhash_str_verify(account.password_hash.c_str(), password.data(), password.size()) !=
            0) {
      if (engine::Status counted = c->store->AddFailedSignIn(normalized, now); !counted.ok())
        return counted.error();
      return Fail(AuthErrorKind::kWrongPassword,
                  "The password is invalid or the user does not have a password.");
    }
    if (engine::Status cleared = c->store->ClearFailedSignIns(normalized); !cleared.ok())
      return cleared.error();
    return c->StartSession(account);
  });
}

engine::Task<User> Auth::SignInWithCredential(Credential credential) {
  AuthCore* c = core_.get();
  const std::string provider = credential.provider_id;
  return c->Job<User>("auth.credential", provider, [c, credential]() -> engine::Result<User> {
    if (credential.provider_id == Credential::kAppleProvider) return c->SignInApple(credential);
    if (credential.provider_id == Credential::kPhoneProvider) return c->SignInPhone(credential);
    return Fail(AuthErrorKind::kInvalidCredential, "The sign-in provider is not supported.");
  });
}

engine::Task<void> Auth::SignOut() {
  AuthCore* c = core_.get();
  int delay = 0;
  if (auto settled =
          ServiceWorker::FaultShortcut<void>("auth.signOut", FaultPath(c->Current()), delay))
    return *settled;
  std::string token;
  bool had_user = false;
  {
    std::lock_guard lock(c->mutex);
    had_user = c->current.has_value();
    c->current.reset();
    token.swap(c->session_token);
  }
  if (had_user) c->NotifyStateChanged();
  engine::TaskCompletionSource<void> source;
  bool posted = c->worker.Post([c, token, source, delay] {
    engine::Status ended = engine::Ok();
    if (!token.empty()) ended = c->store->DeleteSession(Secrets::Sha256Hex(token));
    // The device's copy goes whatever the store said.
    std::error_code ec;
    fs::remove(c->SessionFile(), ec);
    if (ec && ended.ok())
      ended = engine::Error(engine::ErrorKind::kUnavailable,
                            "cannot remove the session: " + ec.message());
    ServiceWorker::Complete(source, ended, delay);
  });
  if (!posted)
    source.SetError(engine::Error(engine::ErrorKind::kUnavailable, "the service is closed"));
  return source.GetTask();
}

engine::Task<User> Auth::Reload() {
  AuthCore* c = core_.get();
  auto user = c->Current();
  return c->Job<User>("auth.reload", FaultPath(user), [c, user]() -> engine::Result<User> {
    if (!user) return Fail(AuthErrorKind::kNoCurrentUser, "No user is signed in.");
    auto account = c->store->FindById(user->user_id);
    if (!account.ok()) return account.error();
    if (!*account)
      return Fail(AuthErrorKind::kUserNotFound,
                  "There is no user record corresponding to this identifier.");
    std::lock_guard lock(c->mutex);
    if (c->current && c->current->user_id == user->user_id) c->current = (*account)->user;
    return (*account)->user;
  });
}

engine::Task<void> Auth::UpdateUserProfile(ProfileUpdate update) {
  AuthCore* c = core_.get();
  auto user = c->Current();
  return c->Job<void>("auth.updateProfile", FaultPath(user), [c, user, update]() -> engine::Status {
    if (!user) return Fail(AuthErrorKind::kNoCurrentUser, "No user is signed in.");
    if (engine::Status stored = c->store->UpdateProfile(user->user_id, update); !stored.ok())
      return stored;
    std::lock_guard lock(c->mutex);
    if (c->current && c->current->user_id == user->user_id) {
      if (update.display_name) c->current->display_name = update.display_name;
      if (update.photo_url) c->current->photo_url = update.photo_url;
    }
    return engine::Ok();
  });
}

engine::Task<void> Auth::SendEmailVerification() {
  AuthCore* c = core_.get();
  auto user = c->Current();
  return c->Job<void>("auth.sendVerification", FaultPath(user), [c, user]() -> engine::Status {
    if (!user) return Fail(AuthErrorKind::kNoCurrentUser, "No user is signed in.");
    if (!user->email)
      return Fail(engine::ErrorKind::kInvalidArgument, "The user has no email address.");
    const int64_t now = c->Now();
    const std::string code = Secrets::RandomId(40);
    if (engine::Status added =
            c->store->AddMailCode(Secrets::Sha256Hex(code), user->user_id,
                                  now + int64_t{kLinkLifetimeHours} * 60 * kMinuteMs);
        !added.ok())
      return added;
    const auto& project = c->settings.config.project_id;
    const std::string host = c->settings.config.Host();
    const std::string link = "https://" + host + "/verify?oobCode=" + code;
    std::string mail = "From: noreply@" + host + "\r\n" + "To: " + *user->email + "\r\n" +
                       "Subject: Verify your email for " + project + "\r\n" +
                       "Date: " + FormatTime(now, "%a, %d %b %Y %H:%M:%S +0000") + "\r\n" +
                       "MIME-Version: 1.0\r\n" + "Content-Type: text/plain; charset=UTF-8\r\n" +
                       "\r\n" + "Hello,\r\n\r\n" +
                       "Follow this link to verify your email address:\r\n\r\n" + link +
                       "\r\n\r\n" + "The link works once and expires in 24 hours.\r\n";
    return FileIo::WriteAtomic(c->Outbox("mail") / OutboxName(now, ".eml"), mail);
  });
}

engine::Task<void> Auth::FollowLink(std::string url) {
  AuthCore* c = core_.get();
  return c->Job<void>("auth.followLink", url, [c, url]() -> engine::Status {
    auto invalid = [] {
      return Fail(AuthErrorKind::kInvalidActionCode,
                  "The action code is invalid. This can happen if the code is malformed, "
                  "expired, or has already been used.");
    };
    const std::string prefix = "https://" + c->settings.config.Host() + "/verify?";
    if (!url.starts_with(prefix)) return invalid();
    std::string code;
    std::string_view query = std::string_view(url).substr(prefix.size());
    while (!query.empty()) {
      auto amp = query.find('&');
      auto pair = query.substr(0, amp);
      if (pair.starts_with("oobCode=")) code = pair.substr(8);
      query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    if (code.empty()) return invalid();
    for (char ch : code)
      if (!IsAsciiAlnum(ch)) return invalid();
    const std::string hash = Secrets::Sha256Hex(code);
    auto found = c->store->FindMailCode(hash);
    if (!found.ok()) return found.error();
    if (!*found || (*found)->used) return invalid();
    const MailCodeRecord& record = **found;
    if (c->Now() >= record.expires_at_ms)
      return Fail(AuthErrorKind::kExpiredActionCode, "The action code has expired.");
    if (engine::Status used = c->store->UseMailCode(hash); !used.ok()) return used;
    return c->store->SetEmailVerified(record.user_id);
  });
}

Auth::ListenerId Auth::AddStateChangedListener(std::function<void()> listener) {
  std::lock_guard lock(core_->mutex);
  int id = core_->next_listener++;
  core_->listeners[id] = std::move(listener);
  return id;
}

void Auth::RemoveStateChangedListener(ListenerId id) {
  std::lock_guard lock(core_->mutex);
  core_->listeners.erase(id);
}

bool Auth::IsValidEmail(std::string_view email) {
  if (email.size() > 254) return false;
  auto at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos)
    return false;
  auto local = email.substr(0, at);
  auto domain = email.substr(at + 1);
  if (local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.find("..") != std::string_view::npos)
    return false;
  for (char ch : local)
    if (!IsAsciiAlnum(ch) &&
        std::string_view("!#$%&'*+/=?^_`{|}~-.").find(ch) == std::string_view::npos)
      return false;
  int labels = 0;
  std::string_view last;
  while (true) {
    auto dot = domain.find('.');
    auto label = domain.substr(0, dot);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char ch : label)
      if (!IsAsciiAlnum(ch) && ch != '-') return false;
    ++labels;
    last = label;
    if (dot == std::string_view::npos) break;
    domain = domain.substr(dot + 1);
  }
  if (labels < 2 || last.size() < 2) return false;
  for (char ch : last)
    if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) return false;
  return true;
}

bool Auth::IsValidPhoneNumber(std::string_view phone) {
  if (phone.size() < 8 || phone.size() > 16 || phone[0] != '+' || phone[1] < '1' || phone[1] > '9')
    return false;
  for (char ch : phone.substr(1))
    if (ch < '0' || ch > '9') return false;
  return true;
}

void PhoneAuthProvider::VerifyPhoneNumber(const PhoneVerificationOptions& options,
                                          PhoneVerificationListener listener) {
  auto shared = std::make_shared<PhoneVerificationListener>(std::move(listener));
  auto core = core_.lock();
  if (!core || core->closed) {
    engine::MainThread::Post([shared] {
      if (shared->on_verification_failed)
        shared->on_verification_failed(
            engine::Error(engine::ErrorKind::kUnavailable, "the service is closed"));
    });
    return;
  }
  core->VerifyPhone(options, std::move(shared));
}

}  // namespace cloud
