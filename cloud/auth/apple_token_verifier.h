// Checks a sign-in-with-Apple identity token (a JWT) before the cloud trusts
// it: an RS256 signature by a key of the configured JWK set (chosen by the
// token's "kid"), the issuer "https://appleid.apple.com", the configured
// audience, an expiry still ahead, and a "nonce" claim equal to the SHA-256
// hex of the raw nonce. Any failure is "invalid-credential". Thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace cloud {

// What a valid token says about its holder.
struct AppleIdentity {
  std::string subject;
  std::optional<std::string> email;
  bool email_verified = false;
};

class AppleTokenVerifier {
 public:
  static constexpr std::string_view kIssuer = "https://appleid.apple.com";

  AppleTokenVerifier(nlohmann::json key_set, std::string audience);

  engine::Result<AppleIdentity> Verify(std::string_view token, std::string_view raw_nonce,
                                       long long now_seconds) const;

 private:
  nlohmann::json key_set_;
  std::string audience_;
};

}  // namespace cloud
