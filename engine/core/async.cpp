/*
 * Tracks the awaits suspended on tasks and destroys coroutine frames that must never resume,
 * together with the frames waiting on them.
 */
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
  // Each dropped frame's awaiters are found through its state before the
  // frame goes.
  std::vector<AsyncPromiseBase*> work{promise};
  while (!work.empty()) {
    AsyncPromiseBase* next = work.back();
    work.pop_back();
    next->OnDropped();
    auto waiters = next->Waiters();
    next->self.destroy();
    work.insert(work.end(), waiters.begin(), waiters.end());
  }
}

void AsyncRegistry::Add(const std::shared_ptr<AwaitToken>& token) { Tokens().push_back(token); }

void AsyncRegistry::Remove(const std::shared_ptr<AwaitToken>& token) { std::erase(Tokens(), token); }

void AsyncRegistry::DropAll() {
  // The shared list is emptied before any frame is destroyed, so destructors that add or remove
  // tokens cannot disturb this loop.
  auto tokens = std::move(Tokens());
  Tokens().clear();
  for (auto& token : tokens) {
    if (!token->valid) continue;
    // A continuation already posted for this token checks the flag and returns without touching
    // the destroyed frame.
    token->valid = false;
    DropChain(token->promise);
  }
}

int AsyncRegistry::Count() { return static_cast<int>(Tokens().size()); }

}  // namespace engine::detail
