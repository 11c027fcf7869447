/*
 * Keeps an RSA private key and turns JSON claims into RS256 tokens of the form
 * header.payload.signature. Signers come from a fresh key or from PEM text, and loading from the
 * cloud folder ends in the PEM path too; a failure comes back as an error, not as a half-built
 * signer. The overload of Sign that takes AppleTokenClaims builds the JSON body and passes it to
 * the other, which does the signing. The public JWK carries the same key id as the token headers,
 * which is how a verifier pairs the two. A moved-from signer has no key, so its PEM, JWK and
 * tokens come out empty.
 */
#include "cloud/auth/apple_token_signer.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <vector>

#include "cloud/config/cloud_config.h"
#include "cloud/config/secrets.h"

namespace cloud {

// Owns the OpenSSL key. EVP_PKEY_free accepts null, so a Key whose generation or parsing failed
// can be destroyed as usual. A copy would free the same key twice, hence the unique_ptr around it.
struct AppleTokenSigner::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

namespace {

// Returns a key number as JWK fields want it: big-endian bytes without leading zeros, in
// base64url. The exponent 65537 is the bytes 01 00 01, which encode to AQAB. OpenSSL allocates bn
// because it starts as null, so it is freed here; an unreadable parameter gives an empty string.
std::string BigNumParam(EVP_PKEY* pkey, const char* name) {
  BIGNUM* bn = nullptr;
  if (EVP_PKEY_get_bn_param(pkey, name, &bn) != 1) return {};
  std::vector<uint8_t> bytes(BN_num_bytes(bn));
  BN_bn2bin(bn, bytes.data());
  BN_free(bn);
  return Secrets::Base64UrlEncode(bytes.data(), bytes.size());
}

}  // namespace

AppleTokenSigner::AppleTokenSigner(std::unique_ptr<Key> key, std::string key_id)
    : key_(std::move(key)), key_id_(std::move(key_id)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Key to delete it.
AppleTokenSigner::~AppleTokenSigner() = default;
AppleTokenSigner::AppleTokenSigner(AppleTokenSigner&&) noexcept = default;
AppleTokenSigner& AppleTokenSigner::operator=(AppleTokenSigner&&) noexcept = default;

engine::Result<AppleTokenSigner> AppleTokenSigner::Generate(std::string key_id) {
  auto key = std::make_unique<Key>();
  key->pkey = EVP_RSA_gen(2048);
  if (!key->pkey)
    return engine::Result<AppleTokenSigner>::Fail(engine::ErrorKind::kInternal,
                                                  "RSA key generation failed");
  return AppleTokenSigner(std::move(key), std::move(key_id));
}

engine::Result<AppleTokenSigner> AppleTokenSigner::FromPem(std::string_view private_pem,
                                                           std::string key_id) {
  // The BIO reads straight from private_pem without copying, so the text must stay alive until the
  // key is parsed.
  BIO* bio = BIO_new_mem_buf(private_pem.data(), static_cast<int>(private_pem.size()));
  if (!bio)
    return engine::Result<AppleTokenSigner>::Fail(engine::ErrorKind::kInternal, "out of memory");
  auto key = std::make_unique<Key>();
  key->pkey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  // A PEM can hold a valid key of another kind, such as an elliptic curve one. It is refused here
  // because Sign writes RS256 into the header.
  if (!key->pkey || EVP_PKEY_get_base_id(key->pkey) != EVP_PKEY_RSA)
    return engine::Result<AppleTokenSigner>::Fail(engine::ErrorKind::kInvalidArgument,
                                                  "not an RSA private key in PEM");
  return AppleTokenSigner(std::move(key), std::move(key_id));
}

engine::Result<AppleTokenSigner> AppleTokenSigner::LoadFromCloudFolder(
    const std::string& cloud_dir) {
  auto config = CloudConfig::Load(cloud_dir);
  if (!config.ok()) return config.error();
  auto pem = config.value().ReadTestKeyPem();
  if (!pem.ok()) return pem.error();
  return FromPem(pem.value(), config.value().apple_test_key_id);
}

std::string AppleTokenSigner::PrivatePem() const {
  if (!key_) return {};
  BIO* bio = BIO_new(BIO_s_mem());
  std::string out;
  // The null cipher means the PEM is written unencrypted, so the returned text is itself the
  // secret.
  if (bio && PEM_write_bio_PrivateKey(bio, key_->pkey, nullptr, nullptr, 0, nullptr, nullptr)) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own buffer, so it has to be copied before BIO_free.
    out.assign(data, static_cast<size_t>(size));
  }
  BIO_free(bio);
  return out;
}

nlohmann::json AppleTokenSigner::PublicJwk() const {
  if (!key_) return nlohmann::json::object();
  return {{"kty", "RSA"},
          {"kid", key_id_},
          {"use", "sig"},
          {"alg", "RS256"},
          {"n", BigNumParam(key_->pkey, OSSL_PKEY_PARAM_RSA_N)},
          {"e", BigNumParam(key_->pkey, OSSL_PKEY_PARAM_RSA_E)}};
}

std::string AppleTokenSigner::Sign(const nlohmann::json& claims) const {
  if (!key_) return {};
  nlohmann::json header = {{"alg", "RS256"}, {"kid", key_id_}, {"typ", "JWT"}};
  // The signature covers this exact encoded text, so the same string must be signed and returned;
  // dumping the JSON again elsewhere is no substitute.
  std::string input =
      Secrets::Base64UrlEncode(header.dump()) + "." + Secrets::Base64UrlEncode(claims.dump());
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::vector<uint8_t> signature;
  size_t size = 0;
  // The call with a null buffer only reports the space needed. The second call signs and writes
  // the real length back to size, to which the buffer is then cut.
  if (ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key_->pkey) == 1 &&
      EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const uint8_t*>(input.data()),
                     input.size()) == 1) {
    signature.resize(size);
    if (EVP_DigestSign(ctx, signature.data(), &size, reinterpret_cast<const uint8_t*>(input.data()),
                       input.size()) != 1)
      size = 0;
    signature.resize(size);
  }
  EVP_MD_CTX_free(ctx);
  return input + "." + Secrets::Base64UrlEncode(signature.data(), signature.size());
}

std::string AppleTokenSigner::Sign(const AppleTokenClaims& claims) const {
  nlohmann::json body = {{"iss", claims.issuer},
                         {"aud", claims.audience},
                         {"sub", claims.subject},
                         {"iat", claims.issued_at},
                         {"exp", claims.expires_at}};
  // Without an address both email claims are left out, so email_verified never appears alone.
  if (!claims.email.empty()) {
    body["email"] = claims.email;
    body["email_verified"] = claims.email_verified;
  }
  if (!claims.raw_nonce.empty()) body["nonce"] = NonceClaim(claims.raw_nonce);
  return Sign(body);
}

std::string AppleTokenSigner::NonceClaim(std::string_view raw_nonce) {
  return Secrets::Sha256Hex(raw_nonce);
}

}  // namespace cloud
