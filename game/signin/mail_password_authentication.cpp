/*
 * Signs players in by e-mail and password, by Apple identity or from a kept session, and leads
 * them to the game or to the account-creation page. Automatic and Apple sign-in end in
 * CheckForExistingUser, while Login loads the profile itself; both go through LoadUserDataAsync,
 * which passes the fields to Account. The address under kLoginMailKey links the runs: Login and
 * Apple sign-in write it, and Start tries a kept session only when it is present. Service answers
 * arrive later, so callbacks reach this object through a Ref and stop touching it once it is gone.
 */
#include "game/signin/mail_password_authentication.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "cloud/auth/credential.h"
#include "cloud/config/app_options.h"
#include "cloud/config/dependency_check.h"
#include "cloud/documents/documents.h"
#include "device/device.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "game/data/account.h"
#include "game/data/database.h"
#include "game/data/player_prefs_manager.h"
#include "game/shell/custom_scene_manager.h"

namespace game {

namespace {

constexpr const char* kProfileNotLoaded = "Your profile could not be loaded. Please try again.";

// Why a finished request did not succeed: its error, or "cancelled".
template <class T>
engine::Error FailureOf(const engine::Task<T>& task) {
  return task.ToResult("The operation was cancelled.").error();
}

// The service keeps addresses in lower case; the player may type capitals.
bool SameAddress(const std::string& a, const std::string& b) {
  // The four-iterator form also compares lengths, so an address that is merely the beginning of
  // the other does not match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Writes two digits per byte, high half first: 0xAF becomes "af", and 16 bytes become 32
// characters.
std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0f];
  }
  return out;
}

// Needs a live Database::instance, which the caller checks. The order of the fields is a contract:
// LoadUserDataAsync picks the results by index, so a change here must be made there too.
std::vector<engine::Task<std::optional<std::string>>> ProfileReads(const std::string& uid) {
  std::vector<engine::Task<std::optional<std::string>>> reads;
  for (const char* field : {"dateofBirth", "location", "userTag", "username"})
    reads.push_back(Database::instance->LoadAttributeFirebaseAsync<std::optional<std::string>>(
        "users", uid, field));
  return reads;
}

std::string JoinKeys(const cloud::Map& fields) {
  std::string out;
  for (const std::string& key : fields.Keys()) {
    if (!out.empty()) out += ", ";
    out += key;
  }
  return out;
}

// Used for log lines: an absent field, a null and a value that does not convert to text all read
// the same, so an odd profile cannot break the sign-in by throwing.
std::string TextOrMissing(const cloud::DocumentSnapshot& snapshot, const char* field) {
  const cloud::Value* value = snapshot.Find(field);
  if (!value || value->IsNull()) return "<missing>";
  try {
    return value->As<std::string>();
  } catch (const std::exception&) {
    return "<missing>";
  }
}

}  // namespace

void MailPasswordAuthentication::Start() {
  auth = cloud::Auth::DefaultInstance();
  // The dependency check may finish after the scene has changed; the callback asks this Ref
  // whether the component still exists.
  engine::Ref<MailPasswordAuthentication> self(this);
  cloud::DependencyCheck::CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
      [self](const engine::Task<cloud::DependencyStatus>& task) {
        MailPasswordAuthentication* me = self.get();
        if (!me) return;
        if (!task.IsCompletedSuccessfully()) {
          engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                  FailureOf(task).FullText());
          return;
        }
        if (task.Result() != cloud::DependencyStatus::Available) {
          engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                  std::string(cloud::DependencyCheck::Name(task.Result())));
          return;
        }
        engine::Debug::Log("Firebase services are initialized.");
        // Without a remembered address there is nobody to sign in automatically, and the player
        // uses the form.
        if (PlayerPrefsManager::LoadString(kLoginMailKey, "").empty()) return;
        const cloud::AppOptions options = cloud::AppOptions::Default();
        engine::Debug::Log("Project ID: " + options.project_id);
        engine::Debug::Log("App ID: " + options.app_id);
        me->AutomaticSignIn();
      });
}

// Lets a kept session through only after its checks: a user is present, the address matches the
// remembered one and, for password accounts, a fresh reload shows it as verified. A failed check
// after the first signs the session out.
engine::Async<void> MailPasswordAuthentication::AutomaticSignIn() {
  std::optional<cloud::User> user = auth ? auth->CurrentUser() : std::nullopt;
  if (!user) {
    CheckForExistingUser();  // says that nobody is signed in
    co_return;
  }
  const std::string remembered = PlayerPrefsManager::LoadString(kLoginMailKey, "");
  // A user without an address compares as empty, which cannot match here because Start calls this
  // only when an address is remembered.
  if (!SameAddress(user->email.value_or(""), remembered)) {
    RefuseKeptSession("the kept session is not the remembered player's.");
    co_return;
  }
  // The kept user may carry an old email_verified, so it is reloaded before it is read. Other
  // providers skip this step and pass on the address match alone.
  if (user->provider_id == "password") {
    engine::Task<cloud::User> reload = auth->Reload();
    auto reloaded = co_await reload;
    if (!reloaded.IsCompletedSuccessfully()) {
      engine::Debug::LogError("Automatic sign-in: reload failed: " +
                              FailureOf(reloaded).FullText());
      // A failed reload counts as a refusal, so the player has to log in by hand; the remembered
      // address stays stored.
      RefuseKeptSession("the account could not be checked.");
      co_return;
    }
    if (!reloaded.Result().email_verified) {
      RefuseKeptSession("the e-mail address is not verified.");
      co_return;
    }
  }
  CheckForExistingUser();
}

// Signing out matters as much as the log line: otherwise CurrentUser would go on returning the
// refused user to the profile check.
void MailPasswordAuthentication::RefuseKeptSession(const std::string& why) {
  engine::Debug::LogWarning("No automatic sign-in: " + why);
  if (auth) auth->SignOut();
}

void MailPasswordAuthentication::SignUp() {
  if (!auth) {
    engine::Debug::LogError("Sign-up: the sign-in service is not available.");
    return;
  }
  // Read once, so the password that was compared is the one sent to the service.
  const std::string password = TextOf(SignupPassword);
  if (password != TextOf(SignupPasswordConfirm)) {
    if (stateDebug) stateDebug->text = "Passwords do not match.";
    engine::Debug::LogWarning("Sign-up refused: passwords do not match.");
    ShowPage(kSignUpPage);
    return;
  }
  engine::Ref<MailPasswordAuthentication> self(this);
  auth->CreateUserWithEmailAndPassword(TextOf(SignupEmail), password)
      .ContinueWithOnMainThread([self](const engine::Task<cloud::User>& task) {
        MailPasswordAuthentication* me = self.get();
        if (!me) return;
        if (!task.IsCompletedSuccessfully()) {
          const engine::Error error = FailureOf(task);
          engine::Debug::LogError("CreateUserWithEmailAndPasswordAsync failed: " +
                                  error.FullText());
          // The service's own message is shown only if it has one; otherwise the label keeps its
          // text.
          if (!error.Message().empty() && me->stateDebug) me->stateDebug->text = error.Message();
          me->ShowPage(kSignUpPage);
          return;
        }
        const cloud::User user = task.Result();
        engine::Debug::Log("User created successfully: " + user.display_name.value_or("") + " (" +
                           user.user_id + ")");
        for (auto* field : {&me->SignupEmail, &me->SignupPassword, &me->SignupPasswordConfirm})
          if (*field) (*field)->SetText("");
        // Taken from the service's answer, since the form's fields have just been cleared.
        const std::string address = user.email.value_or("");
        cloud::Auth* service = cloud::Auth::DefaultInstance();
        if (!service) return;
        // Requested before the sign-out below, because the verification mail goes to the user who
        // is signed in.
        service->SendEmailVerification().ContinueWithOnMainThread(
            [self, address](const engine::Task<void>& mail) {
              if (!mail.IsCompletedSuccessfully()) {
                engine::Debug::LogError("Error sending verification email: " +
                                        FailureOf(mail).FullText());
                // The Ref is asked again, because more time has passed and the component may be
                // gone by now, even though the outer callback found it.
                if (auto* me = self.get()) me->showLogMsg("Failed to send verification email.");
                return;
              }
              engine::Debug::Log("Verification email sent to " + address);
              if (auto* me = self.get())
                me->showLogMsg("Verification email sent! Please check your inbox.");
            });
        // Creating an account also signs it in. Signing out sends the new player through Login,
        // which tests for a verified address.
        service->SignOut();
        me->ShowPage(kAfterSignUpPage);
      });
}

void MailPasswordAuthentication::SendEmailVerification() {
  StartCoroutine(SendEmailVerificationRoutine());
}

engine::Routine MailPasswordAuthentication::SendEmailVerificationRoutine() {
  // With nobody signed in there is no address to write to, so the routine ends without a message.
  if (!auth || !auth->CurrentUser()) co_return;
  engine::Task<void> mail = auth->SendEmailVerification();
  // A named wait: GCC 12 destroys a capturing lambda twice when it is a
  // temporary of the co_await expression.
  engine::WaitUntil sent([mail] { return mail.IsCompleted(); });
  co_await sent;
  if (mail.IsCompletedSuccessfully())
    engine::Debug::Log("Email successfully send");
  else
    engine::Debug::LogError("Email send error");
}

void MailPasswordAuthentication::LoginButton() {
  Login();
}

// Runs sign-in, reload, verification test and profile load in that order. `failure` starts as ok
// and takes the error of the step that failed, so a missing service, a refused sign-in and a
// failed reload share the ending at the bottom.
engine::Async<void> MailPasswordAuthentication::Login() {
  SetOverlay(true);
  engine::Status failure = engine::Ok();
  // Copied before the first wait, so the address remembered later is the one used to sign in, even
  // if the field is edited meanwhile.
  const std::string email = TextOf(LoginEmail);
  if (!auth) {
    failure =
        engine::Error(engine::ErrorKind::kUnavailable, "The sign-in service is not available.");
  } else {
    engine::Task<cloud::User> signIn =
        auth->SignInWithEmailAndPassword(email, TextOf(loginPassword));
    auto signedIn = co_await signIn;
    if (!signedIn.IsCompletedSuccessfully()) failure = FailureOf(signedIn);
  }
  if (failure.ok()) {
    // Fetches the account again, so a player who has just followed the verification link is seen
    // as verified.
    engine::Task<cloud::User> reload = auth->Reload();
    auto reloaded = co_await reload;
    if (!reloaded.IsCompletedSuccessfully()) {
      failure = FailureOf(reloaded);
    } else {
      const bool verified = reloaded.Result().email_verified;
      engine::Debug::Log(std::string("EMAIL VERIFIED = ") + (verified ? "True" : "False"));
      // Returns before SaveString, so this login does not remember an unverified address.
      if (!verified) {
        showLogMsg("Please verify your email.");
        SetOverlay(false);
        co_return;
      }
      // Stored before the profile is read, so a player who still has to create a profile is
      // remembered too.
      PlayerPrefsManager::SaveString(kLoginMailKey, email);
      const bool found = co_await LoadUserDataAsync();
      showLogMsg("Login successful");
      // The overlay stays up across the scene change. For a profile without a user name,
      // LoadUserDataAsync has already taken it down and opened the creation page.
      if (found) CustomSceneManager::ChangeSceneByName("Game");
      co_return;
    }
  }
  SetOverlay(false);
  showLogMsg("Email or password incorrect.");
  if (passwordIncorrect) passwordIncorrect->SetActive(true);
  engine::Debug::LogError("Login failed: " + failure.error().FullText());
}

// Starts the check and returns at once; callers do not wait for its outcome.
void MailPasswordAuthentication::CheckForExistingUser() {
  RunProfileCheck();
}

// Reads the profile in two steps: LoadUserDataAsync fills Account from single fields, then the
// whole document is fetched. The game opens only if that document exists; a cancelled read, an
// error or a missing document falls through to the message at the end.
engine::Async<void> MailPasswordAuthentication::RunProfileCheck() {
  std::optional<cloud::User> user = auth ? auth->CurrentUser() : std::nullopt;
  if (!user) {
    engine::Debug::Log("No user signed in.");
    co_return;
  }
  engine::Debug::Log("User is already signed in: " + user->display_name.value_or(""));
  SetOverlay(true);
  const std::string uid = user->user_id;
  engine::Debug::Log("🟡 Starting to load user data for: " + uid);
  const bool found = co_await LoadUserDataAsync();
  // No message is added here: LoadUserDataAsync has logged the reason and, for a missing user
  // name, opened the creation page.
  if (!found) co_return;

  engine::Task<cloud::DocumentSnapshot> read =
      cloud::Documents::DefaultInstance().Collection("users").Document(uid).GetSnapshotAsync();
  auto snapshot = co_await read;
  // Tested first, because the next branch reads Exception(), which belongs to a faulted read and
  // not to a cancelled one.
  if (snapshot.IsCanceled()) {
    engine::Debug::LogError("❌ Snapshot is NULL!");
  } else if (!snapshot.IsCompletedSuccessfully()) {
    const engine::Error error = snapshot.Exception();
    engine::Debug::LogError("❌ Error loading user data: " + error.Message() + "\n" + error.Trace());
  } else if (!snapshot.Result().Exists()) {
    engine::Debug::LogWarning("⚠️ No document found for user ID: " + uid);
  } else {
    const cloud::DocumentSnapshot& profile = snapshot.Result();
    engine::Debug::Log("✅ Snapshot exists. Fields: " + JoinKeys(profile.Fields()));
    engine::Debug::Log("username: " + TextOrMissing(profile, "username"));
    engine::Debug::Log("email: " + TextOrMissing(profile, "email"));
    engine::Debug::Log("✅ User loaded successfully: " + Account::DisplayName() + " (" +
                       Account::_userEmail + ")");
    CustomSceneManager::ChangeSceneByName("Game");
    co_return;
  }
  SetOverlay(false);
  showLogMsg(kProfileNotLoaded);
}

// Returns true when the profile has a user name. It reads the four fields together, so the wait is
// that of the slowest read and not the sum of all four.
engine::Async<bool> MailPasswordAuthentication::LoadUserDataAsync() {
  std::optional<cloud::User> user = auth ? auth->CurrentUser() : std::nullopt;
  if (!user) {
    engine::Debug::LogWarning("No logged-in user found.");
    co_return false;
  }
  std::string fields[4];  // dateofBirth, location, userTag, username
  if (Database::instance) {
    std::vector<engine::Task<std::optional<std::string>>> reads = ProfileReads(user->user_id);
    engine::Task<std::vector<std::optional<std::string>>> all = engine::WhenAll(reads);
    auto done = co_await all;
    // WhenAll keeps the order of `reads`, so index i here is field i in ProfileReads; a field
    // absent from the profile becomes an empty string.
    if (done.IsCompletedSuccessfully())
      for (size_t i = 0; i < 4; ++i) fields[i] = done.Result()[i].value_or("");
  } else {
    engine::Debug::LogError("The profile cannot be read: no Database in the scene.");
  }
  const std::string& username = fields[3];
  // The user name marks a finished profile. Without one the player goes to the creation form, and
  // the overlay must come down or it would cover that page.
  if (username.empty()) {
    engine::Debug::Log("No username found, showing login/navigation screen.");
    ShowPage(kAccountCreationPage);
    SetOverlay(false);
    co_return false;
  }
  // Passes the user name first, then date of birth, location and tag, which differs from the order
  // in which they were read.
  if (Account::instance)
    Account::instance->LoadPlayerData(username, fields[0], fields[1], fields[2]);
  else
    engine::Debug::LogError("The profile cannot be kept: no Account in the scene.");
  // True says that a user name was read, not that an Account was there to keep it.
  co_return true;
}

// Writes to the label on the passwordIncorrect object, or else to one below it. It does not
// activate that object; Login does so for a failed sign-in.
void MailPasswordAuthentication::showLogMsg(const std::string& msg) {
  engine::GameObject* holder = passwordIncorrect.get();
  if (!holder) return;
  engine::Text* label = holder->GetComponent<engine::Text>();
  if (!label) label = holder->GetComponentInChildren<engine::Text>(true);
  if (label) label->text = msg;
}

// `rawNonce` must be the text whose SHA-256 went into the Apple request: the service hashes it and
// compares the result with the nonce inside the token.
void MailPasswordAuthentication::SignInWithFirebaseApple(const std::string& idToken,
                                                         const std::string& rawNonce) {
  if (idToken.empty()) {
    engine::Debug::LogError("Apple ID token is null or empty.");
    return;
  }
  if (!auth) {
    engine::Debug::LogError("Apple sign-in: the sign-in service is not available.");
    showLogMsg("Apple login failed. Please try again.");
    return;
  }
  engine::Ref<MailPasswordAuthentication> self(this);
  auth->SignInWithCredential(
          cloud::Credential::OAuth(cloud::Credential::kAppleProvider, idToken, rawNonce))
      .ContinueWithOnMainThread([self](const engine::Task<cloud::User>& task) {
        // A cancelled sign-in is not an error, so nothing is logged or shown.
        if (task.IsCanceled()) return;
        if (!task.IsCompletedSuccessfully()) {
          engine::Debug::LogError("Apple sign-in failed: " + task.Exception().FullText());
          if (auto* me = self.get()) me->showLogMsg("Apple login failed. Please try again.");
          return;
        }
        const cloud::User user = task.Result();
        engine::Debug::Log("Apple sign-in succeeded: " + user.user_id);
        engine::Debug::Log("Email: " + user.email.value_or(""));
        // Saved even if this component is gone by now. An account without an address stores an
        // empty one, and Start then makes no automatic attempt.
        PlayerPrefsManager::SaveString(kLoginMailKey, user.email.value_or(""));
        if (auto* me = self.get()) me->CheckForExistingUser();
      });
}

void MailPasswordAuthentication::StartAppleSignIn() {
  RunAppleSignIn();
}

// Apple receives only the nonce's hash, while the raw nonce stays in this frame until the token
// arrives and then goes to the sign-in service with it. This ties the token to this one request.
engine::Async<void> MailPasswordAuthentication::RunAppleSignIn() {
  const std::string nonce = GenerateRandomNonce();
  // An empty nonce means that no random source was available; the reason is already logged.
  if (nonce.empty()) co_return;
  engine::Task<std::string> request =
      device::Device::Instance().AppleSignIn().RequestIdentityToken(Sha256Hex(nonce));
  auto answer = co_await request;
  if (!answer.IsCompletedSuccessfully()) {
    engine::Debug::Log("Apple sign-in cancelled.");
    co_return;
  }
  SignInWithFirebaseApple(answer.Result(), nonce);
}

std::string MailPasswordAuthentication::GenerateRandomNonce() {
  // libsodium must be initialised before it is used. Only -1 is a failure; a repeated call returns
  // 1 and passes, so each sign-in may come through here.
  if (sodium_init() < 0) {
    engine::Debug::LogError("No random source for the sign-in nonce.");
    return {};
  }
  // 16 random bytes are 128 bits and give a nonce of 32 hex characters.
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

// Hashes the characters of `text` as they stand, so for a nonce it takes the 32 hex digits and not
// the 16 bytes behind them. The 32-byte digest becomes 64 characters.
std::string MailPasswordAuthentication::Sha256Hex(const std::string& text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return Hex(digest, sizeof digest);
}

void MailPasswordAuthentication::SetOverlay(bool shown) {
  if (loadingOverlay) loadingOverlay->SetActive(shown);
}

// Does nothing without a navigation manager, so callers need not test for one.
void MailPasswordAuthentication::ShowPage(int index) {
  if (navigationManager) navigationManager->ShowByIndex(index);
}

std::string MailPasswordAuthentication::TextOf(const engine::Ref<engine::InputField>& field) {
  return field ? field->text() : std::string();
}

}  // namespace game
