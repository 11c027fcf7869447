// The phone's side of sign-in with Apple: asked for an identity token bound
// to a nonce's SHA-256 (hex), it answers on the main thread at the start of
// the next frame with the token a scenario provides (minted with the cloud's
// test key), or cancels, as when the player closes the sheet. While a
// scenario holds the sheet, requests wait until it answers, cancels or
// fails them (as when Apple cannot be reached). Without a token source and
// without a hold, requests are cancelled (no Apple account on this device).
// Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/task.h"

namespace device {

class AppleIdentityProvider {
 public:
  // Gets the hashed nonce; returns the identity token, or nullopt to cancel.
  using TokenSource = std::function<std::optional<std::string>(const std::string& hashedNonce)>;

  // Completed with the identity token, cancelled, or faulted with the
  // sheet's error.
  engine::Task<std::string> RequestIdentityToken(const std::string& hashedNonce);

  void SetTokenSource(TokenSource source) { source_ = std::move(source); }
  void SetHold(bool hold) { hold_ = hold; }

  // The hashed nonces of the requests waiting, oldest first.
  std::vector<std::string> Pending() const;
  // Answers, cancels or fails the oldest waiting request; false when none
  // waits.
  bool Answer(const std::string& identityToken);
  bool Cancel();
  bool Fail(engine::Error error);

  void Tick();

 private:
  struct Request {
    std::string nonce;
    engine::TaskCompletionSource<std::string> source;
  };
  std::deque<Request> pending_;
  TokenSource source_;
  bool hold_ = false;
};

}  // namespace device
