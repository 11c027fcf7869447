/*
 * Attaches a continuation to a task that never completes, in four ways, and checks that it is
 * freed along with the task.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/task.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;

// A task that never completes (a request nobody answers) is freed with its
// continuations once nothing refers to it any more.
TEST(ReviewTask, ContinuationsOfATaskThatNeverCompletesAreFreedWithIt) {
  using Attach = std::function<void(const Task<int>&, std::shared_ptr<int>)>;
  const std::pair<const char*, Attach> cases[] = {
      {"ContinueWith",
       [](const Task<int>& t, std::shared_ptr<int> held) {
         // The captured copy lives as long as the lambda, so the pointer's count tells whether the
         // continuation still exists.
         t.ContinueWith([held](const Task<int>&) {});
       }},
      {"ContinueWithOnMainThread",
       [](const Task<int>& t, std::shared_ptr<int> held) {
         t.ContinueWithOnMainThread([held](const Task<int>&) {});
       }},
      {"WhenAll",
       [](const Task<int>& t, std::shared_ptr<int> held) {
         // The other task is already finished, so the combined task waits for the first alone.
         engine::WhenAll(std::vector<Task<int>>{t, Task<int>::FromResult(1)})
             .ContinueWith([held](const Task<std::vector<int>>&) {});
       }},
      {"WhenAll of two kinds",
       [](const Task<int>& t, std::shared_ptr<int> held) {
         engine::WhenAll(t, Task<bool>::FromResult(true)).ContinueWith([held](const Task<void>&) {
         });
       }},
  };
  for (const auto& [name, attach] : cases) {
    auto held = std::make_shared<int>(0);
    {
      // The source ends with this block, and with it the test's last hold on the task.
      TaskCompletionSource<int> never;
      attach(never.GetTask(), held);
    }
    // The 1 is the local pointer itself; 2 would mean that a continuation is still held, for
    // instance by tasks that own each other.
    EXPECT_EQ(held.use_count(), 1) << name;
  }
}

}  // namespace
