/*
 * Signs a player in by phone in two steps joined by one stored id. Start must run first, since
 * both steps stop with an error while the service pointers are null. sendSMS starts a verification
 * and stores the id that arrives with the sent code; VerifyOtp reads that id back, pairs it with
 * the typed code and signs in. Results arrive in callbacks, which reach the panel through a Ref
 * and test it first, as the panel may be gone by then.
 */
#include "game/signin/phone_authentication.h"

#include "device/preferences.h"
#include "engine/core/log.h"

namespace game {

void PhoneAuthentication::Start() {
  auth = cloud::Auth::DefaultInstance();
  provider = auth ? &auth->PhoneProvider() : nullptr;
}

void PhoneAuthentication::sendSMS() {
  engine::Debug::Log("send sms pressed");
  const std::string prefix = countrySelector ? countrySelector->selectedText() : std::string();
  // Joined without a separator: "+1" and "5550100" give "+15550100". An unset field counts as
  // empty text.
  const std::string number = prefix + (phoneInp ? phoneInp->text() : std::string());
  engine::Debug::Log("Phone number to verify: " + number);
  if (!provider) {
    engine::Debug::LogError("Phone sign-in: the sign-in service is not available.");
    return;
  }
  engine::Ref<PhoneAuthentication> self(this);
  cloud::PhoneVerificationListener listener;
  listener.on_verification_completed = [self](const cloud::Credential&) {
    engine::Debug::Log("Verification completed");
    if (auto* me = self.get()) me->showLogMsg("Verification completed");
  };
  listener.on_verification_failed = [self](const engine::Error& error) {
    engine::Debug::LogError("Error: " + error.Message());
    if (auto* me = self.get()) me->showLogMsg(error.Message());
  };
  listener.on_code_sent = [self](const std::string& verification_id, const std::string&) {
    if (auto* me = self.get()) me->showLogMsg("Code send success!!");
    // Stored even when the panel is gone, and a newer SMS overwrites the earlier id.
    device::Preferences::Current().SetString(kVerificationIdKey, verification_id);
  };
  listener.on_code_auto_retrieval_timeout = [](const std::string&) {};
  provider->VerifyPhoneNumber({number, phoneAuthTimeoutMs, {}}, std::move(listener));
}

void PhoneAuthentication::VerifyOtp() {
  engine::Debug::Log("verify otp pressed");
  if (!auth) {
    engine::Debug::LogError("Phone sign-in: the sign-in service is not available.");
    return;
  }
  const std::string id = device::Preferences::Current().GetString(kVerificationIdKey, "");
  const std::string code = EnterCode_Inp ? EnterCode_Inp->text() : std::string();
  engine::Ref<PhoneAuthentication> self(this);
  auth->SignInWithCredential(cloud::PhoneAuthProvider::GetCredential(id, code))
      .ContinueWithOnMainThread([self](const engine::Task<cloud::User>& task) {
        // Tested first because a cancelled task is not successful either and would otherwise reach
        // the branch that reads its exception.
        if (task.IsCanceled()) return;
        if (!task.IsCompletedSuccessfully()) {
          engine::Debug::LogError("SignInWithCredentialAsync encountered an error: " +
                                  task.Exception().FullText());
          return;
        }
        const cloud::User user = task.Result();
        engine::Debug::Log("User signed in successfully");
        if (auto* me = self.get()) me->showLogMsg("Success");
        engine::Debug::Log("Phone number: " + user.phone_number.value_or(""));
        engine::Debug::Log("Phone provider ID: " + user.provider_id);
      });
}

void PhoneAuthentication::showLogMsg(const std::string& msg) {
  if (logTxt) logTxt->text = msg;
}

}  // namespace game
