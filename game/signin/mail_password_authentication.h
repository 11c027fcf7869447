// The sign-in scene's driver: e-mail sign-up with a verification mail,
// e-mail login for verified players, the automatic sign-in at start-up on
// the session the sign-in service kept, the Apple sign-in, and after each
// of them the profile check that opens "Game" for a player with a user name
// or shows the account-creation page (page 3) to one without.
//
// Promises: every service result is handled on the main thread, and only
// while this component lives; the game stores no password (the kept session
// lives in the service, "loginMail" only says whose it should be). The
// automatic sign-in goes on only for the session of the player "loginMail"
// names and, for an e-mail account, only once its address is verified; any
// other kept session is signed out. Sign-up refuses a password that differs
// from its confirmation. The loading overlay never stays up on a path that
// ends without a scene change.
#pragma once

#include <optional>
#include <string>

#include "cloud/auth/auth.h"
#include "cloud/auth/user.h"
#include "engine/core/async.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/shell/navigation_manager.h"

namespace game {

class MailPasswordAuthentication : public engine::Component {
 public:
  static constexpr const char* kLoginMailKey = "loginMail";
  static constexpr int kSignUpPage = 0;
  static constexpr int kAfterSignUpPage = 1;
  static constexpr int kAccountCreationPage = 3;

  // Editor-set.
  engine::Ref<engine::InputField> LoginEmail;
  engine::Ref<engine::InputField> loginPassword;
  engine::Ref<engine::InputField> SignupEmail;
  engine::Ref<engine::InputField> SignupPassword;
  engine::Ref<engine::InputField> SignupPasswordConfirm;
  engine::Ref<NavigationManager> navigationManager;
  engine::Ref<engine::Text> stateDebug;
  engine::Ref<engine::GameObject> loadingOverlay;
  // Carries the label every message is written to.
  engine::Ref<engine::GameObject> passwordIncorrect;

  // The sign-in service, taken at start; not owned.
  cloud::Auth* auth = nullptr;

  void Start() override;

  // Buttons.
  void SignUp();
  void LoginButton();
  void SendEmailVerification();
  // The Apple button's own handler: does nothing; StartAppleSignIn does the work.
  void SignInWithApple() {}
  // Our Apple front end: asks the phone's identity provider for a token
  // bound to the SHA-256 of a fresh nonce, then signs in with it.
  void StartAppleSignIn();

  engine::Async<void> Login();
  void CheckForExistingUser();
  // True when the profile held a user name (then loaded into Account).
  engine::Async<bool> LoadUserDataAsync();
  void showLogMsg(const std::string& msg);

  void SignInWithFirebaseApple(const std::string& idToken, const std::string& rawNonce);
  // 128 random bits as 32 lowercase hexadecimal digits.
  static std::string GenerateRandomNonce();
  // The SHA-256 of text, as 64 lowercase hexadecimal digits.
  static std::string Sha256Hex(const std::string& text);

 private:
  engine::Async<void> AutomaticSignIn();
  engine::Async<void> RunProfileCheck();
  engine::Async<void> RunAppleSignIn();
  engine::Routine SendEmailVerificationRoutine();
  // Drops a kept session that must not sign in by itself.
  void RefuseKeptSession(const std::string& why);
  void SetOverlay(bool shown);
  void ShowPage(int index);
  static std::string TextOf(const engine::Ref<engine::InputField>& field);
};

}  // namespace game
