/*
 * Exercises Apple sign-in at two levels: through the whole auth service, where a signed token
 * becomes an account, and against the token verifier alone, where a claim, header or signature is
 * broken. The tokens come from the fixture's shared signer, whose public key also sits in the
 * config that the verifier reads, so an untouched token passes. Service tests await a task through
 * ErrorKind before they read its result. Verifier tests get their answer directly and pass in a
 * fixed time, so the fixture's clock plays no part there.
 */
#include <gtest/gtest.h>

#include "cloud/auth/apple_token_verifier.h"
#include "cloud/config/secrets.h"
#include "tests/cloud/auth/auth_fixture.h"

namespace cloud_test {
namespace {

using cloud::AppleTokenClaims;
using cloud::AppleTokenSigner;
using cloud::AppleTokenVerifier;
using cloud::Credential;

class AppleSignIn : public AuthFixture {};

TEST_F(AppleSignIn, FirstSignInCreatesTheAccountAndLaterOnesFindIt) {
  // The raw nonce goes in twice, once into the token's claims and once beside the token in the
  // credential. Sign-in succeeds because the two agree.
  auto first = auth_->SignInWithCredential(
      Credential::OAuth("apple.com", AppleToken("apple-sub-1", "raw-nonce-1"), "raw-nonce-1"));
  ASSERT_EQ(ErrorKind(first), "<ok>") << first.Exception().FullText();
  const auto& user = first.Result();
  EXPECT_EQ(user.provider_id, "apple.com");
  EXPECT_EQ(user.email, "player@privaterelay.example.com");
  EXPECT_TRUE(user.email_verified);
  EXPECT_EQ(auth_->CurrentUserId(), user.user_id);

  auth_->SignOut();
  // Same subject and email but a fresh nonce, so this is a different token for the same person.
  // The account id must not change.
  auto again = auth_->SignInWithCredential(
      Credential::OAuth("apple.com", AppleToken("apple-sub-1", "raw-nonce-2"), "raw-nonce-2"));
  ASSERT_EQ(ErrorKind(again), "<ok>");
  EXPECT_EQ(again.Result().user_id, user.user_id);
}

TEST_F(AppleSignIn, AnAccountWithoutEmailHasNone) {
  // The empty third argument replaces AppleToken's default address. The user then has an unset
  // email, not an empty string.
  auto task = auth_->SignInWithCredential(
      Credential::OAuth("apple.com", AppleToken("apple-sub-2", "n", ""), "n"));
  ASSERT_EQ(ErrorKind(task), "<ok>");
  EXPECT_FALSE(task.Result().email.has_value());
}

TEST_F(AppleSignIn, ARejectedTokenIsAnInvalidCredentialAndSignsNobodyIn) {
  // This token is properly signed and unexpired; the nonce handed over beside it is what differs.
  auto bad = auth_->SignInWithCredential(
      Credential::OAuth("apple.com", AppleToken("apple-sub-1", "raw-nonce"), "other-nonce"));
  EXPECT_EQ(ErrorKind(bad), "invalid-credential");
  EXPECT_EQ(ErrorKind(auth_->SignInWithCredential(Credential::OAuth("apple.com", "", ""))),
            "invalid-credential");
  EXPECT_EQ(auth_->CurrentUserId(), "");
}

TEST_F(AppleSignIn, AnEmailThatAPasswordAccountHoldsIsNotTakenOver) {
  // This is the address AppleToken puts in by default, which sets up the clash. SignUp leaves the
  // user signed in, so the sign-out is needed for the empty id at the end to prove anything.
  SignUp("player@privaterelay.example.com");
  auth_->SignOut();
  auto task = auth_->SignInWithCredential(
      Credential::OAuth("apple.com", AppleToken("apple-sub-3", "n"), "n"));
  EXPECT_EQ(ErrorKind(task), "account-exists-with-different-credential");
  EXPECT_EQ(auth_->CurrentUserId(), "");
}

// The verifier's checks, one broken claim or signature at a time.
class AppleTokenChecks : public AuthFixture {
 protected:
  // Baseline that passes as it stands; tests copy it and spoil one field. The token lives 600
  // seconds, and Verify's default time falls 300 seconds in, away from both ends.
  AppleTokenClaims Valid() {
    AppleTokenClaims c;
    c.subject = "sub";
    c.email = "a@b.com";
    c.audience = "com.trailhunt.test";
    c.raw_nonce = "the-raw-nonce";
    c.issued_at = 1'800'000'000;
    c.expires_at = 1'800'000'600;
    return c;
  }
  std::string Verify(const std::string& token, const std::string& raw_nonce = "the-raw-nonce",
                     long long now = 1'800'000'300) {
    AppleTokenVerifier verifier(config_.apple_keys, "com.trailhunt.test");
    auto result = verifier.Verify(token, raw_nonce, now);
    // Joining kind and message lets a test pin the exact reason, since the refusals here share one
    // kind.
    return result.ok() ? "<ok>" : result.error().Kind() + ": " + result.error().Message();
  }
};

TEST_F(AppleTokenChecks, AcceptsOnlyAValidSignedToken) {
  EXPECT_EQ(Verify(Signer().Sign(Valid())), "<ok>");

  const std::string prefix =
      "invalid-credential: The supplied auth credential is malformed or has expired: ";
  auto expired = Valid();
  // The expiry second itself is already too late: with now equal to expires_at, 1'800'000'600, the
  // token is refused.
  EXPECT_EQ(Verify(Signer().Sign(expired), "the-raw-nonce", expired.expires_at),
            prefix + "expired");
  auto audience = Valid();
  audience.audience = "com.someone.else";
  EXPECT_EQ(Verify(Signer().Sign(audience)), prefix + "wrong audience");
  auto issuer = Valid();
  issuer.issuer = "https://evil.example.com";
  EXPECT_EQ(Verify(Signer().Sign(issuer)), prefix + "wrong issuer");
  EXPECT_EQ(Verify(Signer().Sign(Valid()), "another-nonce"), prefix + "nonce mismatch");
  // An empty nonce from the caller does not switch the check off, and neither does a token made
  // from an empty one.
  EXPECT_EQ(Verify(Signer().Sign(Valid()), ""), prefix + "nonce mismatch");
  auto no_nonce = Valid();
  no_nonce.raw_nonce.clear();
  EXPECT_EQ(Verify(Signer().Sign(no_nonce)), prefix + "nonce mismatch");

  // Signed by another key that claims the configured key id.
  auto impostor = AppleTokenSigner::Generate("test-key");
  ASSERT_TRUE(impostor.ok());
  EXPECT_EQ(Verify(impostor.value().Sign(Valid())), prefix + "bad signature");
  // Claims changed after signing.
  auto token = Signer().Sign(Valid());
  auto first = token.find('.'), second = token.rfind('.');
  auto other = Valid();
  other.subject = "someone-else";
  auto forged_body = Signer().Sign(other);
  // Two cuts take out the middle part of header.body.signature: drop everything through the first
  // dot, then keep what precedes the next one.
  forged_body = forged_body.substr(forged_body.find('.') + 1);
  forged_body = forged_body.substr(0, forged_body.find('.'));
  // The first piece ends with its dot and the last begins with one, so the body is swapped while
  // header and signature stay byte for byte.
  EXPECT_EQ(Verify(token.substr(0, first + 1) + forged_body + token.substr(second)),
            prefix + "bad signature");
  // An unsigned token.
  auto header = cloud::Secrets::Base64UrlEncode(std::string(R"({"alg":"none","kid":"test-key"})"));
  // The middle piece starts with its dot and the added dot leaves an empty signature. The token
  // still has three parts, so it gets past the shape check and fails on the algorithm.
  EXPECT_EQ(Verify(header + token.substr(first, second - first) + "."),
            prefix + "unsupported algorithm");
  // The private key is the right one here; the key id is the part the config does not list.
  auto unknown_kid = AppleTokenSigner::FromPem(Signer().PrivatePem(), "other-kid");
  ASSERT_TRUE(unknown_kid.ok());
  EXPECT_EQ(Verify(unknown_kid.value().Sign(Valid())), prefix + "no key for the token's key id");
  // Wrong part counts (none, two, four), then three parts that are not base64url.
  for (const char* garbage : {"", "a.b", "a.b.c.d", "!!!.???.***"})
    EXPECT_EQ(Verify(garbage), prefix + "not a signed token") << garbage;
}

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
  // Starts at the first dot, so a new header can be put straight in front.
  auto body_and_signature = token.substr(token.find('.'));
  cloud::AppleTokenVerifier verifier(config_.apple_keys, "com.trailhunt.test");
  for (const char* header : {R"({"alg":5,"kid":"test-key"})", R"({"alg":"RS256","kid":7})",
                             R"({"alg":null,"kid":"test-key"})"}) {
    std::string forged = cloud::Secrets::Base64UrlEncode(std::string(header)) + body_and_signature;
    std::string outcome;
    // An exception becomes text as well, so the loop goes on and the failure names the header that
    // caused it.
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
