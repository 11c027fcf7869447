/*
 * Drives the sign-in scene through start-up, sign-up, password login and Apple sign-in, and checks
 * page, message, log, remembered address and session after each. Tests prepare accounts and
 * profiles in the test cloud, arm a fault where a call has to fail, then open the scene or press a
 * button and poll with WaitFor until the result shows. The order matters: whatever start-up reads
 * has to be in place before OpenSignIn, and a fault meant for a later step is armed after it. Two
 * plain tests at the end cover the nonce helpers and the password mask.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/config/dependency_check.h"
#include "cloud/faults.h"
#include "device/device.h"
#include "game/data/player_prefs_manager.h"
#include "game/shell/custom_scene_manager.h"
#include "game/signin/toggle_password_content_type.h"
#include "tests/game/signin/signin_fixture.h"

namespace signin_test {
namespace {

using engine::LogLevel;
using game::Account;
using game::PlayerPrefsManager;

constexpr const char* kMail = "amal@example.org";

class SignIn : public SignInFixture {
 protected:
  // Only fills the fields; nothing is sent until LoginButton is called.
  void TypeLogin(const std::string& email, const std::string& password) {
    mail_->LoginEmail->SetText(email);
    mail_->loginPassword->SetText(password);
  }
  // Presses login and runs until its overlay is down or the scene changed.
  void LogIn(const std::string& email, const std::string& password) {
    TypeLogin(email, password);
    mail_->LoginButton();
    // Checked before any Step, so the overlay has to be raised inside LoginButton and not on a
    // later frame.
    EXPECT_TRUE(OverlayShown()) << "the overlay covers the login at once";
    // A successful login can replace the scene and destroy the panel, so mail_ is tested first,
    // before the overlay is asked about.
    WaitFor([&] { return !mail_ || !OverlayShown() || Scene() == "Loading"; }, "the login");
  }
  void WaitForGame() {
    WaitFor([&] { return InGame(); }, "the scene \"Game\"");
  }
};

// The start-up decides alone whether the kept session may enter the game.
struct StartUpCase {
  std::string name;
  // Empty means that nothing is saved, not that an empty address is remembered.
  std::string loginMail;  // what an earlier run remembered
  bool keepSession;       // the service still holds the account's session
  bool verified;
  bool entersGame;
  // Parts of log lines, matched as substrings because some lines go on with a user id.
  std::vector<std::string> logs;
  // Comes last with a default, so that only the case that needs it has to name it.
  bool reloadFails = false;
};

class StartUp : public SignIn, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUp, SignsInOnlyTheRememberedVerifiedPlayer) {
  const StartUpCase& c = GetParam();
  const std::string uid = CreateAccount(kMail, c.verified);
  WriteProfile(uid, Profile("Amal"));
  // Creating the account leaves it signed in, so a kept session needs no further step and only its
  // absence has to be arranged.
  if (!c.keepSession) SignOut();
  if (!c.loginMail.empty()) PlayerPrefsManager::SaveString("loginMail", c.loginMail);
  if (c.reloadFails)
    cloud::Faults::FailNext("auth.reload", "", engine::Error("unavailable", "No network."));

  OpenSignIn();
  if (c.entersGame) {
    WaitForGame();
    EXPECT_EQ(Account::_userId, uid);
    EXPECT_EQ(device::Preferences::Current().GetString("UserUsername"), "Amal");
  } else {
    // A session that may not enter the game is dropped, except when no address was remembered.
    // "NothingRemembered" keeps its session and waits for a user, while "SomeoneElseRemembered"
    // waits until there is none.
    const bool kept = c.keepSession && c.loginMail.empty();
    // When the session is expected to stay, this can hold from the first moment, so the steps
    // below are what give a wrong sign-in time to show.
    WaitFor([&] { return Auth().CurrentUser().has_value() == kept; },
            kept ? "the session to stay" : "the session to be gone");
    // Long enough for a profile check to have opened the loading scene.
    Step(60);
    EXPECT_EQ(Scene(), "SignIn");
    EXPECT_FALSE(HasLog("User is already signed in: "));
    EXPECT_FALSE(OverlayShown());
  }
  for (const std::string& line : c.logs) EXPECT_TRUE(log_.ContainsSubstring(line)) << line;
}

// Each refusing case differs from "RememberedAndVerified" in one condition, so a failure points at
// that condition. "TypedWithCapitals" enters although the account was made in lower case, so the
// two addresses are compared without regard to case. The names become part of the test names and
// must therefore be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUp,
    ::testing::Values(
        StartUpCase{
            "NothingRemembered", "", true, true, false, {"Firebase services are initialized."}},
        StartUpCase{"NoKeptSession", kMail, false, true, false, {"No user signed in."}},
        StartUpCase{
            "RememberedAndVerified",
            kMail,
            true,
            true,
            true,
            {"User is already signed in: ", "🟡 Starting to load user data for: ",
             "✅ Snapshot exists. Fields: ", "✅ User loaded successfully: Amal (amal@example.org)"}},
        StartUpCase{"TypedWithCapitals", "Amal@Example.ORG", true, true, true, {}},
        StartUpCase{"SomeoneElseRemembered",
                    "omar@example.org",
                    true,
                    true,
                    false,
                    {"No automatic sign-in: the kept session is not the remembered player's."}},
        StartUpCase{"NotVerified",
                    kMail,
                    true,
                    false,
                    false,
                    {"No automatic sign-in: the e-mail address is not verified."}},
        StartUpCase{"ReloadFails",
                    kMail,
                    true,
                    true,
                    false,
                    {"No automatic sign-in: the account could not be checked.", "No network."},
                    true}),
    [](const ::testing::TestParamInfo<StartUpCase>& info) { return info.param.name; });

TEST_F(SignIn, AFailedStartUpCheckNamesTheStatusAndSignsNobodyIn) {
  const std::string uid = CreateAccount(kMail, true);
  WriteProfile(uid, Profile("Amal"));
  PlayerPrefsManager::SaveString("loginMail", kMail);
  // Account, profile and remembered address are the same as in the start-up case that enters the
  // game, so the failed check alone keeps the player out. The answer has to be set before the
  // scene opens, because start-up asks for it.
  cloud::DependencyCheck::AnswerForTests(cloud::DependencyStatus::UnavailableUpdateRequired);
  OpenSignIn();
  Step(30);
  EXPECT_TRUE(
      log_.Contains(LogLevel::Error, "Could not resolve all Firebase dependencies: " +
                                         std::string(cloud::DependencyCheck::Name(
                                             cloud::DependencyStatus::UnavailableUpdateRequired))));
  EXPECT_FALSE(HasLog("Firebase services are initialized."));
  EXPECT_EQ(Scene(), "SignIn");
}

TEST_F(SignIn, SignUpEmptiesTheFormSignsOutAndReportsTheMailWhenItIsSent) {
  OpenSignIn();
  mail_->SignupEmail->SetText(kMail);
  mail_->SignupPassword->SetText(kPassword);
  mail_->SignupPasswordConfirm->SetText(kPassword);
  mail_->SignUp();
  // The page changes and the session ends first; the outcome of the mail is reported on its own
  // and needs its own wait below.
  WaitFor([&] { return nav_->currentIndex == 1; }, "page 1");
  EXPECT_EQ(mail_->SignupEmail->text(), "");
  EXPECT_EQ(mail_->SignupPassword->text(), "");
  EXPECT_EQ(mail_->SignupPasswordConfirm->text(), "");
  EXPECT_FALSE(Auth().CurrentUser()) << "a sign-up always ends signed out";

  WaitFor([&] { return Message() == "Verification email sent! Please check your inbox."; },
          "the mail's message");
  EXPECT_TRUE(HasLog(std::string("Verification email sent to ") + kMail));
  EXPECT_TRUE(cloud::Outbox::LatestMailTo(cloud_dir_.str(), kMail));
  EXPECT_TRUE(log_.ContainsSubstring("User created successfully: "));
}

TEST_F(SignIn, SignUpFailuresStayOnTheFormWithTheirMessage) {
  OpenSignIn();
  // A password that differs from its confirmation never reaches the service.
  mail_->SignupEmail->SetText(kMail);
  mail_->SignupPassword->SetText(kPassword);
  mail_->SignupPasswordConfirm->SetText("trail-secret-43");
  // Starts from another page, so that index 0 afterwards shows that SignUp moved there.
  nav_->ShowInstant(2);
  mail_->SignUp();
  // Read with no Step in between: the comparison of the two passwords happens inside SignUp,
  // before anything is sent.
  EXPECT_EQ(mail_->stateDebug->text, "Passwords do not match.");
  EXPECT_EQ(nav_->currentIndex, 0);
  Step(5);
  EXPECT_FALSE(Auth().CurrentUser());
  // Asks the service itself. An existing account with this address would not answer
  // "user-not-found", so the reply proves that the sign-up created nothing.
  auto login = Auth().SignInWithEmailAndPassword(kMail, kPassword);
  WaitFor([&] { return login.IsCompleted(); }, "the probe login");
  EXPECT_EQ(login.Exception().Kind(), "user-not-found") << "no account was made";

  // The service's own refusals show its message.
  struct Case {
    std::string email, password;
    std::string kind;
  };
  for (const Case& c : std::vector<Case>{{"not-an-address", kPassword, "invalid-email"},
                                         {"omar@example.org", "short", "weak-password"}}) {
    SCOPED_TRACE(c.kind);
    // The previous attempt ended on page 0. Without this move the wait for page 0 would succeed at
    // once, before the service has answered.
    nav_->ShowInstant(2);
    // Emptied because the mismatch text from above would otherwise satisfy the check for a
    // message.
    mail_->stateDebug->text = "";
    mail_->SignupEmail->SetText(c.email);
    mail_->SignupPassword->SetText(c.password);
    mail_->SignupPasswordConfirm->SetText(c.password);
    mail_->SignUp();
    WaitFor([&] { return nav_->currentIndex == 0; }, "page 0");
    EXPECT_FALSE(mail_->stateDebug->text.empty());
    EXPECT_TRUE(log_.ContainsSubstring(c.kind));
    // Unlike a successful sign-up, which empties the fields, a refusal leaves the address in place
    // to be corrected.
    EXPECT_EQ(mail_->SignupEmail->text(), c.email) << "a failed sign-up keeps the form";
  }
}

TEST_F(SignIn, AMailThatCannotBeSentIsReportedAfterTheSignUp) {
  OpenSignIn();
  cloud::Faults::FailNext("auth.sendVerification", "",
                          engine::Error("unavailable", "The mail server is down."));
  mail_->SignupEmail->SetText(kMail);
  mail_->SignupPassword->SetText(kPassword);
  mail_->SignupPasswordConfirm->SetText(kPassword);
  mail_->SignUp();
  WaitFor([&] { return Message() == "Failed to send verification email."; }, "the mail failure");
  // The page is the same as after a sign-up whose mail went out: the account exists, and only the
  // message differs.
  EXPECT_EQ(nav_->currentIndex, 1);
  EXPECT_TRUE(log_.ContainsSubstring("Error sending verification email: "));
  EXPECT_TRUE(log_.ContainsSubstring("The mail server is down."));
}

// The logins run in one scene and build on each other. The two that remember nothing come first,
// because "loginMail" has to be still unset when it is checked, and the one that leaves the scene
// comes last.
TEST_F(SignIn, LoginOutcomes) {
  const std::string verified = CreateAccount(kMail, true);
  WriteProfile(verified, Profile("Amal"));
  // Every account made here is signed out again, so start-up finds no session and the form stays
  // open for the logins.
  SignOut();
  CreateAccount("new@example.org", true);  // verified, no profile yet
  SignOut();
  CreateAccount("late@example.org", false);
  SignOut();
  OpenSignIn();

  // A wrong password.
  LogIn(kMail, "not-the-password");
  EXPECT_EQ(Message(), "Email or password incorrect.");
  EXPECT_TRUE(mail_->passwordIncorrect->activeSelf());
  EXPECT_TRUE(log_.ContainsSubstring("wrong-password"));

  // An unverified address: signed in, nothing remembered, no scene change.
  LogIn("late@example.org", kPassword);
  EXPECT_EQ(Message(), "Please verify your email.");
  EXPECT_TRUE(HasLog("EMAIL VERIFIED = False"));
  // "none" is the fallback handed in for a missing key, so getting it back shows that nothing was
  // saved.
  EXPECT_EQ(PlayerPrefsManager::LoadString("loginMail", "none"), "none");
  EXPECT_TRUE(Auth().CurrentUser());
  // ...and the mail can be sent again to that player.
  mail_->SendEmailVerification();
  WaitFor([&] { return HasLog("Email successfully send"); }, "the mail sent again");

  // The first verified login without a profile stays on the account form.
  LogIn("new@example.org", kPassword);
  EXPECT_EQ(Message(), "Login successful");
  EXPECT_EQ(nav_->currentIndex, 3);
  EXPECT_TRUE(HasLog("No username found, showing login/navigation screen."));
  // The address is remembered once the login is verified, even though this player has no profile
  // yet.
  EXPECT_EQ(PlayerPrefsManager::LoadString("loginMail"), "new@example.org");
  // Gives a scene change time to happen before the check that there was none.
  Step(40);
  EXPECT_EQ(Scene(), "SignIn");

  // A verified login with a profile enters the game with the profile copied.
  LogIn(kMail, kPassword);
  WaitForGame();
  EXPECT_TRUE(HasLog("EMAIL VERIFIED = True"));
  EXPECT_EQ(Account::DisplayName(), "Amal");
  EXPECT_EQ(Account::_userTag, "#Ab3dE9");
  EXPECT_EQ(device::Preferences::Current().GetString("UserLocation"), "Marrakech");
  EXPECT_EQ(PlayerPrefsManager::LoadString("loginMail"), kMail);
}

TEST_F(SignIn, AFailedReloadCountsAsAFailedLogin) {
  CreateAccount(kMail, true);
  SignOut();
  OpenSignIn();
  // Armed after the scene is open, so that it meets the reload made by the login. The password is
  // right, yet the player sees the same message as for a wrong one, and the address is not
  // remembered.
  cloud::Faults::FailNext("auth.reload", "", engine::Error("unavailable", "No network."));
  LogIn(kMail, kPassword);
  EXPECT_EQ(Message(), "Email or password incorrect.");
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(log_.ContainsSubstring("No network."));
  EXPECT_EQ(PlayerPrefsManager::LoadString("loginMail", "none"), "none");
}

TEST_F(SignIn, SendingTheMailAgainNeedsASignedInPlayerAndReportsAFailure) {
  OpenSignIn();
  mail_->SendEmailVerification();
  Step(5);
  // With nobody signed in the call ends quietly: neither the success nor the failure line is
  // logged.
  EXPECT_FALSE(HasLog("Email successfully send"));
  EXPECT_FALSE(HasLog("Email send error"));

  // Signs the new account in while the scene is already open, so the same button now has a player
  // to send to.
  CreateAccount(kMail, false);
  cloud::Faults::FailNext("auth.sendVerification", "", engine::Error("unavailable", "down"));
  mail_->SendEmailVerification();
  WaitFor([&] { return HasLog("Email send error"); }, "the failure");
}

// The profile read after a found user name: the document gone or unreadable
// ends on the sign-in pages with the overlay down and a message.
struct ProfileReadCase {
  std::string name;
  // Chooses how the whole read goes wrong: true removes the document, false leaves it there and
  // makes the read itself fail.
  bool deleteDocument;
  std::string log;
};

class ProfileRead : public SignIn, public ::testing::WithParamInterface<ProfileReadCase> {};

TEST_P(ProfileRead, AProfileThatCannotBeReadWholeLeavesTheOverlayDown) {
  const ProfileReadCase& c = GetParam();
  const std::string uid = CreateAccount(kMail, true);
  WriteProfile(uid, Profile("Amal"));
  PlayerPrefsManager::SaveString("loginMail", kMail);
  // The four field reads answer late; the whole read comes after them.
  const std::string path = "users/" + uid;
  cloud::Faults::DelayNext("documents.get", path, 20, 4);
  OpenSignIn();
  // Armed drops to 0 once all four delays have been taken up, which means that the field reads are
  // under way and the whole read has not started. Deleting the document earlier would leave the
  // field reads without a user name, and the run would never get as far as the whole read.
  WaitFor([] { return cloud::Faults::Armed() == 0; }, "the field reads to start");
  if (c.deleteDocument) {
    auto gone = cloud::Documents::DefaultInstance().AsServer().Document(path).DeleteAsync();
    WaitFor([&] { return gone.IsCompleted(); }, "the deletion");
  } else {
    // Armed only after the delays are used up, so it falls on the whole read and not on one of the
    // field reads before it.
    cloud::Faults::FailNext("documents.get", path, engine::Error("unavailable", "offline"));
  }
  WaitFor([&] { return log_.ContainsSubstring(c.log); }, "the log line");
  // Start-up raised the overlay for loading; after a failure the player must be able to use the
  // sign-in pages again.
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Message(), "Your profile could not be loaded. Please try again.");
  Step(40);
  EXPECT_EQ(Scene(), "SignIn");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(ProfileReadCase{"DocumentDeleted", true,
                                      "⚠️ No document found for user ID: "},
                      ProfileReadCase{"ReadFailed", false, "❌ Error loading user data: offline\n"}),
    [](const ::testing::TestParamInfo<ProfileReadCase>& info) { return info.param.name; });

TEST_F(SignIn, AppleSignIn) {
  // A password account that exists beforehand, kept to show later that the Apple player gets a
  // user id of its own.
  const std::string taken = CreateAccount(kMail, true);
  SignOut();
  auto& device = device::Device::Instance();
  OpenSignIn();

  mail_->SignInWithFirebaseApple("", "nonce");
  // An empty token is turned down inside the call, so the log can be read without waiting.
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Apple ID token is null or empty."));

  // A token for another nonce is refused by the service.
  mail_->SignInWithFirebaseApple(AppleToken("first-nonce", "yasmine@example.org"), "other-nonce");
  WaitFor([&] { return Message() == "Apple login failed. Please try again."; }, "the refusal");
  EXPECT_FALSE(Auth().CurrentUser());

  // The front end: the sheet cancelled, then a token for the hashed nonce.
  mail_->StartAppleSignIn();
  WaitFor([&] { return HasLog("Apple sign-in cancelled."); }, "the cancelled sheet");
  std::string hashed;
  // The sheet sees only the hashed nonce, so it signs that claim as it stands.
  device.AppleSignIn().SetTokenSource([&](const std::string& hashedNonce) {
    hashed = hashedNonce;
    auto config = cloud::CloudConfig::Load(cloud_dir_.str());
    auto signer = cloud::AppleTokenSigner::LoadFromCloudFolder(cloud_dir_.str());
    const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    return std::optional<std::string>(
        signer.value().Sign(nlohmann::json{{"iss", "https://appleid.apple.com"},
                                           {"aud", config.value().apple_audience},
                                           {"sub", "apple-subject-1"},
                                           {"iat", now},
                                           {"exp", now + 600},
                                           {"email", "yasmine@example.org"},
                                           {"email_verified", true},
                                           {"nonce", hashedNonce}}));
  });
  mail_->StartAppleSignIn();
  WaitFor([&] { return nav_ && nav_->currentIndex == 3; }, "the account form for a new player");
  // A SHA-256 digest is 32 bytes, which makes 64 hex digits. The raw nonce has only 32, so the
  // length shows that the sheet was given the hash.
  EXPECT_EQ(hashed.size(), 64u);
  EXPECT_EQ(PlayerPrefsManager::LoadString("loginMail"), "yasmine@example.org");
  EXPECT_TRUE(HasLog("Email: yasmine@example.org"));
  ASSERT_TRUE(Auth().CurrentUser());
  EXPECT_EQ(Auth().CurrentUser()->provider_id, "apple.com");
  EXPECT_NE(Auth().CurrentUser()->user_id, taken);

  // The same player again, now with a profile: straight into the game.
  WriteProfile(Auth().CurrentUser()->user_id, Profile("Yasmine"));
  SignOut();
  mail_->StartAppleSignIn();
  WaitFor([&] { return InGame(); }, "the scene \"Game\"");
  EXPECT_EQ(Account::DisplayName(), "Yasmine");
}

// 32 hex digits carry 16 bytes, so a repeat among 50 random nonces is practically impossible and
// would point to a generator that starts over.
TEST(SignInNonce, NoncesAre32FreshHexDigitsAndHashTo64) {
  std::vector<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string nonce = game::MailPasswordAuthentication::GenerateRandomNonce();
    ASSERT_EQ(nonce.size(), 32u);
    EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos) << nonce;
    // Counted before the nonce is added; the other way round it would find itself.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), nonce), 0) << nonce;
    seen.push_back(nonce);
  }
  // The well-known SHA-256 result for "abc", which also fixes the output as lower-case hex.
  EXPECT_EQ(game::MailPasswordAuthentication::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(TogglePassword, SwitchesBetweenMaskedAndPlainAtOnce) {
  // This test has no fixture, so it clears the shared process state itself, before starting the
  // engine and again at the end.
  testing_support::ResetProcessState();
  engine::Startup startup;
  ASSERT_TRUE(startup.Open().ok());
  auto& field = Field("Password");
  field.SetText("abc");
  auto& toggle = GameObject::Create("Eye").AddComponent<game::TogglePasswordContentType>();
  toggle._inputField = field;
  using Type = engine::InputField::ContentType;

  // Sets the starting point: from Password the first toggle has to give Standard and the second
  // has to lead back.
  field.SetContentType(Type::Password);
  toggle.toggleContentType();
  EXPECT_EQ(field.contentType(), Type::Standard);
  // Read without a Step, so the shown text has to follow the new type immediately; masked, "abc"
  // becomes one asterisk per character.
  EXPECT_EQ(field.DisplayText(), "abc");
  toggle.toggleContentType();
  EXPECT_EQ(field.contentType(), Type::Password) << "twice leaves it masked again";
  EXPECT_EQ(field.DisplayText(), "***");

  toggle._inputField = Ref<engine::InputField>();
  toggle.toggleContentType();  // no field: nothing to do
  testing_support::ResetProcessState();
}

}  // namespace
}  // namespace signin_test
