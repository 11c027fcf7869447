// Makes sign-in-with-Apple identity tokens for tests and scenarios: an RS256
// key pair (the cloud's test key), its public half as a JWK for the cloud's
// key set, and signed tokens with the claims the verifier checks. The
// private key lives only in the cloud folder's key file, never in code.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace cloud {

// The claims of one token; the signer fills the header and signs.
struct AppleTokenClaims {
  std::string subject;  // "sub": Apple's stable user id
  std::string email;    // empty: no "email" claim
  bool email_verified = true;
  std::string audience;      // "aud"
  std::string raw_nonce;     // the "nonce" claim is its SHA-256 hex; empty: no claim
  long long issued_at = 0;   // seconds since the epoch
  long long expires_at = 0;  // seconds since the epoch
  std::string issuer = "https://appleid.apple.com";
};

class AppleTokenSigner {
 public:
  ~AppleTokenSigner();
  AppleTokenSigner(AppleTokenSigner&&) noexcept;
  AppleTokenSigner& operator=(AppleTokenSigner&&) noexcept;

  // A fresh 2048-bit RSA key with the given key id.
  static engine::Result<AppleTokenSigner> Generate(std::string key_id);
  static engine::Result<AppleTokenSigner> FromPem(std::string_view private_pem, std::string key_id);
  // The cloud's test key: the key file named by the cloud folder's config.
  static engine::Result<AppleTokenSigner> LoadFromCloudFolder(const std::string& cloud_dir);

  const std::string& KeyId() const { return key_id_; }
  std::string PrivatePem() const;
  // {"kty":"RSA","kid":...,"use":"sig","alg":"RS256","n":...,"e":...}
  nlohmann::json PublicJwk() const;

  std::string Sign(const nlohmann::json& claims) const;
  std::string Sign(const AppleTokenClaims& claims) const;

  // The "nonce" claim for a raw nonce: its SHA-256 as lower-case hex.
  static std::string NonceClaim(std::string_view raw_nonce);

 private:
  struct Key;
  AppleTokenSigner(std::unique_ptr<Key> key, std::string key_id);
  std::unique_ptr<Key> key_;
  std::string key_id_;
};

}  // namespace cloud
