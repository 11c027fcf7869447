/*
 * Builds the sign-in interface and connects it in both directions: buttons get listeners on the
 * components, and the components get references to the fields they read and the labels they write.
 * The navigator, mail and phone components sit on one root object beside the pages, while the
 * account form sits on its own page. Pages are addressed by their index in one list, so the order
 * of names, the page blocks and the numbers given to the buttons must agree. The message bar and
 * loading overlay belong to the canvas, not to a page.
 */
#include "scenes/sign_in/sign_in_pages.h"

#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "game/shell/navigation_manager.h"
#include "game/signin/account_creator.h"
#include "game/signin/mail_password_authentication.h"
#include "game/signin/phone_authentication.h"
#include "game/signin/toggle_password_content_type.h"
#include "scenes/kit/scene_kit.h"
#include "scenes/shell/page_navigator.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Transform;
using engine::Vector2;

const Color kPageColor(0.98f, 0.95f, 0.88f, 1);
const Color kBarColor(0.20f, 0.16f, 0.13f, 0.85f);
const Color kOverlayColor(0.0f, 0.0f, 0.0f, 0.55f);

engine::Text& Title(Transform& page, const std::string& text) {
  return SceneKit::Label("Title", page, text, {0, 700}, {1000, 140}, 64);
}

// A password field with its eye button on the right.
engine::InputField& PasswordField(const std::string& name, Transform& page,
                                  const std::string& placeholder, Vector2 position,
                                  const std::string& eyeName) {
  // Shifted 70 left to make room for the eye button: at x = 0 the field spans -450 to 310 and the
  // button 315 to 465. The shift applies without a button too, so the confirmation field lines up
  // with the password above it.
  engine::InputField& field = SceneKit::InputField(name, page, placeholder,
                                                   {position.x - 70, position.y}, {760, 120}, true);
  // An empty name means no eye button, as for the sign-up confirmation.
  if (!eyeName.empty()) {
    engine::Button& eye =
        SceneKit::Button(eyeName, page, "Show", {position.x + 390, position.y}, {150, 120});
    auto& toggle = eye.gameObject().AddComponent<game::TogglePasswordContentType>();
    // Each toggle is bound to one field, so showing one password leaves the others hidden.
    toggle._inputField = field;
    eye.onClick.AddPersistentListener(toggle, &game::TogglePasswordContentType::toggleContentType);
  }
  return field;
}

engine::Dropdown& Prefixes(Transform& page, Vector2 position) {
  engine::RectTransform& rect = SceneKit::Element("CountrySelector", page, position, {220, 120});
  rect.gameObject().AddComponent<engine::Image>().color = Color::white;
  auto& dropdown = rect.gameObject().AddComponent<engine::Dropdown>();
  dropdown.captionText = SceneKit::Label("Label", rect, "", {}, {200, 120}, 44);
  // Options are found by position, so reordering them changes the prefix an index stands for.
  dropdown.AddOptions(std::vector<std::string>{"+212", "+33", "+34", "+44", "+1"});
  return dropdown;
}

}  // namespace

engine::GameObject& BuildSignInPages() {
  engine::Canvas& canvas = SceneKit::ScreenCanvas("SignInCanvas", 1);
  // A sibling of the pages, so the components on it do not depend on which page is showing.
  engine::GameObject& root = SceneKit::Group("SignInPages", &canvas.transform());
  std::vector<engine::CanvasGroup*> pages;
  // The order here fixes the page numbers; inserting a name in the middle would redirect the
  // buttons wired below.
  for (const char* name :
       {"SIGNUP PAGE", "VERIFY PAGE", "LOGIN PAGE", "ACCOUNT PAGE", "PHONE PAGE"})
    pages.push_back(&SceneKit::Page(name, canvas.transform(), kPageColor));
  game::NavigationManager& navigator = AddPageNavigator(root, pages);
  auto& mail = root.AddComponent<game::MailPasswordAuthentication>();
  auto& phone = root.AddComponent<game::PhoneAuthentication>();
  // Binds the page number to the button as a fixed argument. The buttons wired this way lead to
  // pages 0, 2 and 4; no button here opens 1 or 3.
  auto show = [&navigator](engine::Button& button, int page) {
    button.onClick.AddPersistentListener(navigator, &game::NavigationManager::ShowByIndex, page);
  };

  // 0: sign-up.
  Transform& signUp = pages[0]->transform();
  Title(signUp, "Create your account");
  // The form hands over the input fields themselves, not their text, so the component can read
  // what is typed at the time of the press.
  mail.SignupEmail = SceneKit::InputField("SignupEmail", signUp, "E-mail", {0, 380});
  mail.SignupPassword =
      PasswordField("SignupPassword", signUp, "Password", {0, 220}, "ShowSignupPasswordButton");
  mail.SignupPasswordConfirm =
      PasswordField("SignupPasswordConfirm", signUp, "Confirm password", {0, 60}, "");
  engine::Button& signUpButton = SceneKit::Button("SignUpButton", signUp, "Sign up", {0, -120});
  signUpButton.onClick.AddPersistentListener(mail, &game::MailPasswordAuthentication::SignUp);
  // Starts empty and is filled by the mail component. It is separate from the shared message bar,
  // which is built further down.
  engine::Text& state = SceneKit::Label("StateDebug", signUp, "", {0, -260}, {900, 100}, 36);
  state.color = Color(0.70f, 0.15f, 0.12f, 1);
  mail.stateDebug = state;
  show(SceneKit::Button("ToLoginButton", signUp, "I have an account", {0, -420}, {700, 120}), 2);

  // 1: after a sign-up.
  Transform& verify = pages[1]->transform();
  Title(verify, "Check your inbox");
  SceneKit::Label("VerifyHint", verify, "Follow the link we sent you, then log in.", {0, 300},
                  {960, 200}, 44);
  show(SceneKit::Button("VerifyToLoginButton", verify, "Log in", {0, 60}), 2);

  // 2: login, with the other ways in.
  Transform& login = pages[2]->transform();
  Title(login, "Welcome back");
  mail.LoginEmail = SceneKit::InputField("LoginEmail", login, "E-mail", {0, 420});
  mail.loginPassword =
      PasswordField("LoginPassword", login, "Password", {0, 260}, "ShowPasswordButton");
  engine::Button& loginButton = SceneKit::Button("LoginButton", login, "Log in", {0, 80});
  loginButton.onClick.AddPersistentListener(mail, &game::MailPasswordAuthentication::LoginButton);
  engine::Button& resend =
      SceneKit::Button("ResendMailButton", login, "Send the mail again", {0, -80}, {700, 120});
  // Placed on the login page because the "check your inbox" page sends the player here, where a
  // missing mail would be noticed.
  resend.onClick.AddPersistentListener(mail,
                                       &game::MailPasswordAuthentication::SendEmailVerification);
  engine::Button& apple =
      SceneKit::Button("AppleSignInButton", login, "Sign in with Apple", {0, -260}, {700, 120});
  apple.onClick.AddPersistentListener(mail, &game::MailPasswordAuthentication::SignInWithApple);
  apple.onClick.AddPersistentListener(mail, &game::MailPasswordAuthentication::StartAppleSignIn);
  show(SceneKit::Button("PhoneSignInButton", login, "Use my phone number", {0, -400}, {700, 120}),
       4);
  show(SceneKit::Button("ToSignUpButton", login, "Create an account", {0, -540}, {700, 120}), 0);

  // 3: account creation.
  Transform& account = pages[3]->transform();
  Title(account, "Your profile");
  // One component gathers the whole form, so the button needs a single listener and the fields are
  // read together.
  auto& form = account.gameObject().AddComponent<game::AccountCreator>();
  form.usernameInputField = SceneKit::InputField("Username", account, "User name", {0, 420});
  // Three fields, 240 wide and 270 apart, leave gaps of 30 and span x from -390 to 390.
  form.dateInputField = SceneKit::InputField("BirthDay", account, "Day", {-270, 260}, {240, 120});
  form.monthInputField = SceneKit::InputField("BirthMonth", account, "Month", {0, 260}, {240, 120});
  form.yearInputField = SceneKit::InputField("BirthYear", account, "Year", {270, 260}, {240, 120});
  form.locationInputField = SceneKit::InputField("Location", account, "City", {0, 100});
  engine::Button& create = SceneKit::Button("CreateAccountButton", account, "Continue", {0, -80});
  create.onClick.AddPersistentListener(form, &game::AccountCreator::createAccountDatabase);
  engine::Text& refusal = SceneKit::Label("AccountMessage", account, "", {0, -220}, {900, 100}, 36);
  refusal.color = Color(0.70f, 0.15f, 0.12f, 1);
  form.messageText = refusal;

  // 4: phone.
  Transform& phonePage = pages[4]->transform();
  Title(phonePage, "Sign in by phone");
  // The selector spans x from -410 to -190 and the number field from -170 to 430, so widening
  // either one by more than the gap of 20 makes them overlap.
  phone.countrySelector = Prefixes(phonePage, {-300, 420});
  phone.phoneInp =
      SceneKit::InputField("PhoneNumber", phonePage, "Phone number", {130, 420}, {600, 120});
  engine::Button& send = SceneKit::Button("SendCodeButton", phonePage, "Send code", {0, 260});
  send.onClick.AddPersistentListener(phone, &game::PhoneAuthentication::sendSMS);
  // Number and code share a page, so moving from sending to verifying needs no page change and the
  // status label below serves both steps.
  phone.EnterCode_Inp = SceneKit::InputField("PhoneCode", phonePage, "Code", {0, 100});
  engine::Button& check = SceneKit::Button("VerifyCodeButton", phonePage, "Verify", {0, -60});
  check.onClick.AddPersistentListener(phone, &game::PhoneAuthentication::VerifyOtp);
  phone.logTxt = SceneKit::Label("PhoneStatus", phonePage, "", {0, -200}, {900, 100}, 40);
  show(SceneKit::Button("PhoneBackButton", phonePage, "Back", {0, -360}), 2);

  // Shown on every page; the sign-in's messages only change its text.
  engine::Image& bar =
      SceneKit::Panel("SignInMessage", canvas.transform(), {0, -820}, {1080, 140}, kBarColor);
  // The bar lies over the pages and stays active, so as a raycast target it would block presses on
  // what is under it.
  bar.raycastTarget = false;
  SceneKit::Label("Text", bar.transform(), "", {}, {1000, 140}, 40).color = Color::white;
  // The component is given the bar's object, while the words are on its child "Text"; renaming or
  // moving that child can break the link between them.
  mail.passwordIncorrect = bar.gameObject();

  // Covers the full canvas and is added after the pages and the bar. Unlike the bar, it does not
  // give up its raycast target, so that presses stop here while it is shown.
  engine::Image& overlay =
      SceneKit::Panel("LoadingOverlay", canvas.transform(), {0, 0},
                      {SceneKit::kCanvasWidth, SceneKit::kCanvasHeight}, kOverlayColor);
  SceneKit::Label("Text", overlay.transform(), "Please wait...", {}, {900, 140}, 56).color =
      Color::white;
  // Starts hidden; the mail component holds the object and can switch it on while it waits.
  overlay.gameObject().SetActive(false);
  mail.loadingOverlay = overlay.gameObject();
  // Lets the mail component change pages itself, which the pages without a button leading to them
  // depend on.
  mail.navigationManager = navigator;
  return root;
}

}  // namespace scenes
