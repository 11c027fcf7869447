// A player's phone and the real cloud (the player fixture), nobody signed in,
// and the game's scene order: "SignIn" holds the sign-in components wired as the
// scene wires them (persistent Database and Account, a navigator of four
// pages, the e-mail and phone forms, the account form), "Loading" carries
// the game's loading manager so scene changes arrive, the others are empty.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "cloud/auth/apple_token_signer.h"
#include "cloud/auth/auth.h"
#include "cloud/auth/outbox.h"
#include "cloud/cloud_services.h"
#include "cloud/config/cloud_config.h"
#include "cloud/documents/documents.h"
#include "device/preferences.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/account.h"
#include "game/data/database.h"
#include "game/shell/loading_manager.h"
#include "game/shell/navigation_manager.h"
#include "game/signin/account_creator.h"
#include "game/signin/mail_password_authentication.h"
#include "game/signin/phone_authentication.h"
#include "tests/support/player_fixture.h"

namespace signin_test {

using engine::GameObject;
using engine::Ref;

// Makes an input field on an object of its own in the active scene. The scene keeps the object;
// callers store the returned reference in a component's field.
inline engine::InputField& Field(const std::string& name) {
  auto& object = GameObject::CreateWith<engine::RectTransform>(name);
  return object.AddComponent<engine::InputField>();
}

class SignInFixture : public testing_support::PlayerFixture {
 protected:
  // CreateAccount signs up with this password, so a test can sign the same account in again later.
  static constexpr const char* kPassword = "trail-secret-42";

  void SetUp() override {
    PlayerFixture::SetUp();
    // Returns a scene builder that leaves one named object behind, by which a test can tell that
    // the scene was built; InGame looks for "in Game". The closure keeps the bare pointer, so the
    // name must outlive it, as the string literals below do.
    auto marker = [](const char* name) { return [name] { GameObject::Create(name); }; };
    // This only registers the builders. BuildSignIn runs when "SignIn" is loaded, so nav_, mail_,
    // phone_ and form_ stay empty until then.
    engine().Scenes().SetBuildList({
        {"SignIn", [this] { BuildSignIn(); }},
        {"CharacterSelection", marker("in CharacterSelection")},
        {"Game", marker("in Game")},
        {"Loading", [] { GameObject::Create("Loader").AddComponent<game::LoadingManager>(); }},
        {"MiniGamesScene", marker("in MiniGamesScene")},
    });
  }

  // Opens the sign-in scene; its components start in the next frame.
  void OpenSignIn() {
    engine::SceneManager::LoadScene("SignIn");
    Step(2);
  }

  // Builds the scene's objects, wires them to one another and points the fixture's references at
  // the new components. A second load of "SignIn" runs it again, after which the references mean
  // the latest scene.
  void BuildSignIn() {
    GameObject::Create("Database").AddComponent<game::Database>();
    GameObject::Create("Account").AddComponent<game::Account>();

    auto& navigator = GameObject::Create("Navigator").AddComponent<game::NavigationManager>();
    for (int i = 0; i < 4; ++i) {
      auto& page = GameObject::CreateWith<engine::RectTransform>("Page " + std::to_string(i));
      // A page's index in canvasGroups is the order of this loop, so "Page 2" is entry 2.
      navigator.canvasGroups.push_back(page.AddComponent<engine::CanvasGroup>());
    }
    nav_ = navigator;

    auto& overlay = GameObject::Create("Overlay");
    // The overlay starts hidden, so OverlayShown turns true only after something has activated it.
    overlay.SetActive(false);
    auto& holder = GameObject::CreateWith<engine::RectTransform>("Message");
    holder.AddComponent<engine::Text>();
    holder.SetActive(false);
    auto& state =
        GameObject::CreateWith<engine::RectTransform>("State").AddComponent<engine::Text>();

    auto& mail = GameObject::Create("Auth").AddComponent<game::MailPasswordAuthentication>();
    mail.LoginEmail = Field("LoginEmail");
    mail.loginPassword = Field("LoginPassword");
    mail.SignupEmail = Field("SignupEmail");
    mail.SignupPassword = Field("SignupPassword");
    mail.SignupPasswordConfirm = Field("SignupPasswordConfirm");
    mail.navigationManager = navigator;
    mail.stateDebug = state;
    mail.loadingOverlay = overlay;
    // The field takes the object that holds the message, not its Text. Message() therefore fetches
    // the Text from it, and can read it while the object is inactive.
    mail.passwordIncorrect = holder;
    mail_ = mail;

    auto& phone = GameObject::Create("Phone").AddComponent<game::PhoneAuthentication>();
    phone.phoneInp = Field("PhoneNumber");
    phone.EnterCode_Inp = Field("PhoneCode");
    auto& selector =
        GameObject::CreateWith<engine::RectTransform>("Prefix").AddComponent<engine::Dropdown>();
    // The order sets the dropdown's indices: 0 is "+212" and 1 is "+33".
    selector.AddOptions({"+212", "+33"});
    phone.countrySelector = selector;
    phone.logTxt =
        GameObject::CreateWith<engine::RectTransform>("PhoneStatus").AddComponent<engine::Text>();
    phone_ = phone;

    auto& form = GameObject::Create("Form").AddComponent<game::AccountCreator>();
    form.usernameInputField = Field("Username");
    form.dateInputField = Field("Day");
    form.monthInputField = Field("Month");
    form.yearInputField = Field("Year");
    form.locationInputField = Field("Location");
    form.messageText =
        GameObject::CreateWith<engine::RectTransform>("FormMessage").AddComponent<engine::Text>();
    form_ = form;
  }

  // An e-mail account, verified or not, left signed in as sign-up leaves it.
  std::string CreateAccount(const std::string& email, bool verified) {
    const std::string uid = SignUp(email, kPassword);
    // An empty uid means that the sign-up failed, and the caller has to check for it. An
    // unverified account returns here too, before a mail is requested.
    if (uid.empty() || !verified) return uid;
    Wait(Auth().SendEmailVerification(), "the verification mail");
    auto mail = cloud::Outbox::LatestMailTo(cloud_dir_.str(), email);
    // gtest's ASSERT macros need a function that returns void, so this helper records the failure
    // with EXPECT and guards the use of the mail with an if. The uid is returned even when
    // verification failed.
    EXPECT_TRUE(mail) << "no mail to " << email;
    if (mail) {
      auto followed = Wait(Auth().FollowLink(mail->link), "the link");
      EXPECT_TRUE(followed.IsCompletedSuccessfully()) << followed.Exception().FullText();
    }
    return uid;
  }

  void SignOut() { Wait(Auth().SignOut(), "the sign-out"); }

  // Writes with the server's access instead of the signed-in player's, so a test can prepare a
  // document whoever is signed in.
  void WriteProfile(const std::string& uid, cloud::Map fields) {
    SeedAsServer("users/" + uid, std::move(fields));
  }

  // Only the username varies. The e-mail address is fixed, so the profile agrees with the account
  // only when that was created with the same address.
  static cloud::Map Profile(const std::string& username) {
    cloud::Map fields;
    fields.Set("username", username);
    fields.Set("email", "amal@example.org");
    fields.Set("dateofBirth", "4/07/1999");
    fields.Set("location", "Marrakech");
    fields.Set("userTag", "#Ab3dE9");
    return fields;
  }

  // A token the cloud accepts for rawNonce, signed with its test key.
  std::string AppleToken(const std::string& rawNonce, const std::string& email,
                         const std::string& subject = "apple-subject-1") {
    auto config = cloud::CloudConfig::Load(cloud_dir_.str());
    auto signer = cloud::AppleTokenSigner::LoadFromCloudFolder(cloud_dir_.str());
    EXPECT_TRUE(config.ok() && signer.ok());
    // EXPECT does not stop the function, so a missing configuration or key returns an empty token
    // here, before value() is called on a failed result.
    if (!config.ok() || !signer.ok()) return {};
    cloud::AppleTokenClaims claims;
    claims.subject = subject;
    claims.email = email;
    // The audience and the signing key both come from this test's cloud folder, so the token fits
    // the cloud that will check it. Calls that keep the default subject describe the same Apple
    // user, whatever e-mail they pass.
    claims.audience = config.value().apple_audience;
    claims.raw_nonce = rawNonce;
    // The claim counts whole seconds since the epoch. The token runs out 600 seconds after it was
    // issued: issued at 1000, it would expire at 1600.
    claims.issued_at = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    claims.expires_at = claims.issued_at + 600;
    return signer.value().Sign(claims);
  }

  std::string Scene() const { return engine::SceneManager::GetActiveScene().name(); }
  bool InGame() const { return GameObject::Find("in Game") != nullptr; }
  // The placeholder tells "there is no sign-in component" apart from a message that is empty.
  std::string Message() const {
    auto* holder = mail_ ? mail_->passwordIncorrect.get() : nullptr;
    return holder ? holder->GetComponent<engine::Text>()->text : std::string("<no sign-in>");
  }
  bool OverlayShown() const {
    // Checks each link in turn, so the answer is false rather than a null access when the scene
    // has not been built or no overlay is set.
    return mail_ && mail_->loadingOverlay && mail_->loadingOverlay->activeSelf();
  }
  bool HasLog(const std::string& line) const { return log_.Contains(line); }

  Ref<game::NavigationManager> nav_;
  Ref<game::MailPasswordAuthentication> mail_;
  Ref<game::PhoneAuthentication> phone_;
  Ref<game::AccountCreator> form_;
};

}  // namespace signin_test
