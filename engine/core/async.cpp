#include "engine/core/async.h"

#include <vector>

namespace engine::detail {
namespace {
std::vector<std::shared_ptr<AwaitToken>>& Tokens() {
  static std::vector<std::shared_ptr<AwaitToken>> tokens;
  return tokens;
}
}  // namespace

void DropChain(AsyncPromiseBase* promise) {
  // Each dropped frame's awaiter, if any, is found through its state before
  // the frame goes.
  while (promise) {
    AsyncPromiseBase* next = nullptr;
    promise->OnDropped();
    next = promise->NextWaiter();
    promise->self.destroy();
    promise = next;
  }
}

void AsyncRegistry::Add(const std::shared_ptr<AwaitToken>& token) { Tokens().push_back(token); }

void AsyncRegistry::Remove(const std::shared_ptr<AwaitToken>& token) { std::erase(Tokens(), token); }

void AsyncRegistry::DropAll() {
  auto tokens = std::move(Tokens());
  Tokens().clear();
  for (auto& token : tokens) {
    if (!token->valid) continue;
    token->valid = false;
    DropChain(token->promise);
  }
}

int AsyncRegistry::Count() { return static_cast<int>(Tokens().size()); }

}  // namespace engine::detail
