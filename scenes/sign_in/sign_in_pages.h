// The sign-in scene's screens: a navigator of five pages (0 the sign-up
// form, 1 "check your inbox" after a sign-up, 2 the login form with the
// Apple and phone buttons, 3 the account-creation form, 4 the phone panel),
// the message bar every sign-in message is written to, and the loading
// overlay, on a screen canvas of their own above the scene's others. The
// sign-in reads through the persistent Database and Account, which the
// scene's persistent services provide.
#pragma once

#include "engine/core/game_object.h"

namespace scenes {

// Returns "SignInPages", the object that carries the navigator and the
// sign-in components. Names a scenario uses: "SignupEmail",
// "SignupPassword", "SignupPasswordConfirm", "SignUpButton", "ToLoginButton",
// "StateDebug", "VerifyToLoginButton", "LoginEmail", "LoginPassword",
// "ShowPasswordButton", "LoginButton", "ResendMailButton", "ToSignUpButton",
// "AppleSignInButton", "PhoneSignInButton", "Username", "BirthDay",
// "BirthMonth", "BirthYear", "Location", "CreateAccountButton",
// "AccountMessage", "CountrySelector", "PhoneNumber", "SendCodeButton",
// "PhoneCode", "VerifyCodeButton", "PhoneStatus", "PhoneBackButton",
// "SignInMessage", "LoadingOverlay".
engine::GameObject& BuildSignInPages();

}  // namespace scenes
