// The phone sign-in panel of the sign-in scene: sends an SMS code to the
// dialing prefix joined to the typed number, then signs in with the typed
// code. Its only state between the two steps is the preference
// "verificationId", so a code can be checked after the panel was reopened.
// It reports on its status label and goes no further: no profile check, no
// scene change, nothing remembered for the next start.
#pragma once

#include <cstdint>
#include <string>

#include "cloud/auth/auth.h"
#include "cloud/auth/phone_auth_provider.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace game {

class PhoneAuthentication : public engine::Component {
 public:
  static constexpr const char* kVerificationIdKey = "verificationId";

  // Editor-set.
  engine::Ref<engine::InputField> phoneInp;
  engine::Ref<engine::InputField> EnterCode_Inp;
  engine::Ref<engine::Dropdown> countrySelector;
  engine::Ref<engine::Text> logTxt;
  // How long the service waits for the code to arrive by itself.
  uint32_t phoneAuthTimeoutMs = 180000;

  // Taken at start; not owned.
  cloud::Auth* auth = nullptr;
  cloud::PhoneAuthProvider* provider = nullptr;

  void Start() override;

  void sendSMS();
  void VerifyOtp();
  void showLogMsg(const std::string& msg);
};

}  // namespace game
