// Phone-number sign-in of the sign-in service. VerifyPhoneNumber sends a
// 6-digit code to the cloud folder's outbox/sms/ and reports one of four
// outcomes to the listener, always on the main thread: code sent (with the
// verification id and a resend token), then, once the time-out has passed in
// engine time, automatic retrieval timed out; or failed. Completion without
// a code never happens on this machine. GetCredential turns the id and the
// typed code into a credential for Auth::SignInWithCredential. Codes expire
// after 5 minutes and allow 5 tries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cloud/auth/credential.h"
#include "engine/core/error.h"

namespace cloud {

struct PhoneVerificationOptions {
  std::string phone_number;  // E.164: "+" and up to 15 digits
  uint32_t timeout_ms = 0;
  std::string resend_token;  // empty: a first request
};

struct PhoneVerificationListener {
  std::function<void(const Credential&)> on_verification_completed;
  std::function<void(const engine::Error&)> on_verification_failed;
  std::function<void(const std::string& verification_id, const std::string& resend_token)>
      on_code_sent;
  std::function<void(const std::string& verification_id)> on_code_auto_retrieval_timeout;
};

class AuthCore;

class PhoneAuthProvider {
 public:
  explicit PhoneAuthProvider(std::weak_ptr<AuthCore> core) : core_(std::move(core)) {}

  // Call on the main thread: the time-out counts from the engine's unscaled
  // time at the call.
  void VerifyPhoneNumber(const PhoneVerificationOptions& options,
                         PhoneVerificationListener listener);
  static Credential GetCredential(std::string verification_id, std::string code) {
    return Credential::Phone(std::move(verification_id), std::move(code));
  }

 private:
  std::weak_ptr<AuthCore> core_;
};

}  // namespace cloud
