/*
 * Decides whether a three-part RS256 token is genuine and meant for this audience, and extracts
 * the user's identity from it. Verify splits and decodes the token, picks the public key by the
 * header's key id, checks the signature, and only then judges the claims. The helpers report bad
 * input through empty optionals, null or false, and Verify turns these into one kind of error with
 * a differing reason. The key set and audience are fixed at construction, and the current time is
 * passed in, so the result does not depend on a clock read here.
 */
#include "cloud/auth/apple_token_verifier.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <vector>

#include "cloud/auth/auth.h"
#include "cloud/config/secrets.h"

namespace cloud {
namespace {

engine::Error Invalid(const std::string& why) {
  return engine::Error(AuthErrorKind::kInvalidCredential,
                       "The supplied auth credential is malformed or has expired: " + why);
}

// Parsing with exceptions off yields a discarded value for bad JSON. Valid JSON that is no object,
// such as [1] or 3, is refused too, so callers can look up fields by name.
std::optional<nlohmann::json> DecodeJson(std::string_view part) {
  auto text = Secrets::Base64UrlDecode(part);
  if (!text) return std::nullopt;
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

// An RSA public key from the JWK's "n" and "e"; null when they are not valid.
EVP_PKEY* RsaKeyFromJwk(const nlohmann::json& jwk) {
  // contains() has to come first, because reading a missing key of a const JSON object with [] is
  // undefined. The string test keeps get() from throwing.
  if (!jwk.contains("n") || !jwk.contains("e") || !jwk["n"].is_string() || !jwk["e"].is_string())
    return nullptr;
  auto n = Secrets::Base64UrlDecode(jwk["n"].get<std::string>());
  auto e = Secrets::Base64UrlDecode(jwk["e"].get<std::string>());
  if (!n || !e || n->empty() || e->empty()) return nullptr;
  BIGNUM* bn_n =
      BN_bin2bn(reinterpret_cast<const uint8_t*>(n->data()), static_cast<int>(n->size()), nullptr);
  BIGNUM* bn_e =
      BN_bin2bn(reinterpret_cast<const uint8_t*>(e->data()), static_cast<int>(e->size()), nullptr);
  OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
  OSSL_PARAM* params = nullptr;
  EVP_PKEY_CTX* ctx = nullptr;
  EVP_PKEY* pkey = nullptr;
  // Each step runs only if the ones before it succeeded, so after a failure the later pointers are
  // still null, which the free calls below accept. The builder refers to the big numbers until the
  // parameters are made, so they are freed at the end.
  if (bn_n && bn_e && build && OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, bn_n) &&
      OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, bn_e) &&
      (params = OSSL_PARAM_BLD_to_param(build)) &&
      (ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)) &&
      EVP_PKEY_fromdata_init(ctx) == 1) {
    if (EVP_PKEY_fromdata(ctx, &pkey, EVP_PKEY_PUBLIC_KEY, params) != 1) pkey = nullptr;
  }
  EVP_PKEY_CTX_free(ctx);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(build);
  BN_free(bn_n);
  BN_free(bn_e);
  return pkey;
}

bool SignatureValid(EVP_PKEY* pkey, std::string_view input, const std::string& signature) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // EVP_DigestVerify returns 1 for a match, 0 for a mismatch and may return a negative value on
  // errors. Comparing with 1 matters, as a negative number would count as true.
  bool ok =
      ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, pkey) == 1 &&
      EVP_DigestVerify(ctx, reinterpret_cast<const uint8_t*>(signature.data()), signature.size(),
                       reinterpret_cast<const uint8_t*>(input.data()), input.size()) == 1;
  EVP_MD_CTX_free(ctx);
  return ok;
}

// A JWT may name one audience as a string or several as an array; one equal entry is enough.
// Values of other types do not match.
bool AudienceMatches(const nlohmann::json& aud, const std::string& audience) {
  if (aud.is_string()) return aud.get<std::string>() == audience;
  if (aud.is_array())
    for (const auto& each : aud)
      if (each.is_string() && each.get<std::string>() == audience) return true;
  return false;
}

}  // namespace

AppleTokenVerifier::AppleTokenVerifier(nlohmann::json key_set, std::string audience)
    : key_set_(std::move(key_set)), audience_(std::move(audience)) {}

engine::Result<AppleIdentity> AppleTokenVerifier::Verify(std::string_view token,
                                                         std::string_view raw_nonce,
                                                         long long now_seconds) const {
  auto first = token.find('.');
  auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  // Exactly two dots are required. For a.b.c they are found at 1 and 3, and a third one, or a
  // missing one, ends the check here.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
    return Invalid("not a signed token");
  auto header = DecodeJson(token.substr(0, first));
  auto claims = DecodeJson(token.substr(first + 1, second - first - 1));
  auto signature = Secrets::Base64UrlDecode(token.substr(second + 1));
  if (!header || !claims || !signature) return Invalid("not a signed token");

  // value() throws on a field of another type; the header is the caller's.
  auto text = [&](const char* name) {
    auto it = header->find(name);
    return it != header->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  // The token names its own algorithm, so the value is compared with the one supported and never
  // used to choose how to verify.
  if (text("alg") != "RS256") return Invalid("unsupported algorithm");
  const std::string kid = text("kid");
  // Points into key_set_, so nothing is copied. The loop does not stop at a match, so of two RSA
  // entries with the same key id the last is used.
  const nlohmann::json* jwk = nullptr;
  if (key_set_.contains("keys") && key_set_["keys"].is_array())
    for (const auto& each : key_set_["keys"])
      if (each.is_object() && each.value("kid", "") == kid && each.value("kty", "") == "RSA")
        jwk = &each;
  if (!jwk) return Invalid("no key for the token's key id");
  EVP_PKEY* pkey = RsaKeyFromJwk(*jwk);
  if (!pkey) return Invalid("the configured key is not usable");
  // Verifies the token's text as received, the first two parts with the dot between them: a.b for
  // a.b.c. Encoding the parsed JSON again could give other bytes.
  bool valid = SignatureValid(pkey, token.substr(0, second), *signature);
  // Freed before the result is tested, so both outcomes release the key.
  EVP_PKEY_free(pkey);
  if (!valid) return Invalid("bad signature");

  const auto& c = *claims;
  if (!c.contains("iss") || c["iss"] != kIssuer) return Invalid("wrong issuer");
  if (!c.contains("aud") || !AudienceMatches(c["aud"], audience_)) return Invalid("wrong audience");
  // The expiry second itself is already too late: at time 1000 an exp of 1000 fails and 1001
  // passes, with no allowance for clock differences.
  if (!c.contains("exp") || !c["exp"].is_number() || c["exp"].get<double>() <= now_seconds)
    return Invalid("expired");
  const bool has_nonce = c.contains("nonce");
  // The nonce must be on both sides or on neither. A token with one fails when the caller gives
  // none, and the reverse fails too.
  if (has_nonce != !raw_nonce.empty()) return Invalid("nonce mismatch");
  // The claim holds the SHA-256 hex of the raw nonce, as NonceClaim in the signer makes it, so the
  // raw value is hashed before comparing.
  if (has_nonce && (!c["nonce"].is_string() ||
                    !Secrets::Equal(c["nonce"].get<std::string>(), Secrets::Sha256Hex(raw_nonce))))
    return Invalid("nonce mismatch");
  if (!c.contains("sub") || !c["sub"].is_string() || c["sub"].get<std::string>().empty())
    return Invalid("no subject");

  AppleIdentity identity;
  identity.subject = c["sub"].get<std::string>();
  // The address is optional: a missing or non-string email leaves the field at its default and
  // does not reject the token.
  if (c.contains("email") && c["email"].is_string()) identity.email = c["email"].get<std::string>();
  if (c.contains("email_verified")) {
    const auto& v = c["email_verified"];
    // Accepts the boolean true and the string "true"; other values, such as 1, count as
    // unverified.
    identity.email_verified = (v.is_boolean() && v.get<bool>()) || (v.is_string() && v == "true");
  }
  return identity;
}

}  // namespace cloud
