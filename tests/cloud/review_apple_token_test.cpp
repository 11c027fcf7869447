#include <gtest/gtest.h>

#include "cloud/auth/apple_token_verifier.h"
#include "cloud/config/secrets.h"
#include "tests/cloud/auth/auth_fixture.h"

namespace cloud_test {
namespace {

// A token whose header fields are not text is refused as a value; the
// verifier never throws on what a caller hands it.
TEST_F(AuthFixture, AppleTokenWithOddHeaderFieldsIsRefused) {
  cloud::AppleTokenClaims claims;
  claims.subject = "sub";
  claims.audience = "com.trailhunt.test";
  claims.raw_nonce = "n";
  claims.issued_at = 1'800'000'000;
  claims.expires_at = 1'800'000'600;
  auto token = Signer().Sign(claims);
  auto body_and_signature = token.substr(token.find('.'));
  cloud::AppleTokenVerifier verifier(config_.apple_keys, "com.trailhunt.test");
  for (const char* header : {R"({"alg":5,"kid":"test-key"})", R"({"alg":"RS256","kid":7})",
                             R"({"alg":null,"kid":"test-key"})"}) {
    std::string forged = cloud::Secrets::Base64UrlEncode(std::string(header)) + body_and_signature;
    std::string outcome;
    try {
      auto result = verifier.Verify(forged, "n", 1'800'000'300);
      outcome = result.ok() ? "<ok>" : result.error().Kind();
    } catch (const std::exception& e) {
      outcome = std::string("threw: ") + e.what();
    }
    EXPECT_EQ(outcome, "invalid-credential") << header;
  }
}

}  // namespace
}  // namespace cloud_test
