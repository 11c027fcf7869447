// What a sign-in with another provider hands to Auth::SignInWithCredential:
// an Apple identity token with the raw nonce of its request, or a phone
// verification id with the code the player typed. A first sign-in with a
// credential creates the account.
#pragma once

#include <string>

namespace cloud {

struct Credential {
  static constexpr const char* kAppleProvider = "apple.com";
  static constexpr const char* kPhoneProvider = "phone";

  std::string provider_id;
  std::string id_token;
  std::string raw_nonce;
  std::string access_token;  // accepted, not checked
  std::string verification_id;
  std::string verification_code;

  static Credential OAuth(std::string provider_id, std::string id_token, std::string raw_nonce,
                          std::string access_token = {}) {
    Credential c;
    c.provider_id = std::move(provider_id);
    c.id_token = std::move(id_token);
    c.raw_nonce = std::move(raw_nonce);
    c.access_token = std::move(access_token);
    return c;
  }
  static Credential Phone(std::string verification_id, std::string code) {
    Credential c;
    c.provider_id = kPhoneProvider;
    c.verification_id = std::move(verification_id);
    c.verification_code = std::move(code);
    return c;
  }
};

}  // namespace cloud
