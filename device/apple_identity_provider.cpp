#include "device/apple_identity_provider.h"

#include "engine/core/log.h"

namespace device {

engine::Task<std::string> AppleIdentityProvider::RequestIdentityToken(
    const std::string& hashedNonce) {
  pending_.push_back({hashedNonce, {}});
  return pending_.back().source.GetTask();
}

std::vector<std::string> AppleIdentityProvider::Pending() const {
  std::vector<std::string> nonces;
  for (const auto& r : pending_) nonces.push_back(r.nonce);
  return nonces;
}

bool AppleIdentityProvider::Answer(const std::string& identityToken) {
  if (pending_.empty()) return false;
  auto request = std::move(pending_.front());
  pending_.pop_front();
  request.source.SetResult(identityToken);
  return true;
}

bool AppleIdentityProvider::Cancel() {
  if (pending_.empty()) return false;
  auto request = std::move(pending_.front());
  pending_.pop_front();
  request.source.SetCanceled();
  return true;
}

bool AppleIdentityProvider::Fail(engine::Error error) {
  if (pending_.empty()) return false;
  auto request = std::move(pending_.front());
  pending_.pop_front();
  request.source.SetError(std::move(error));
  return true;
}

void AppleIdentityProvider::Tick() {
  if (hold_ || pending_.empty()) return;
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& request : due) {
    std::optional<std::string> token;
    if (source_) {
      token = source_(request.nonce);
    } else {
      engine::Debug::Log("Sign in with Apple: no Apple account on this device");
    }
    if (token)
      request.source.SetResult(*token);
    else
      request.source.SetCanceled();
  }
}

}  // namespace device
