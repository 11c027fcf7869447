/*
 * Checks how a Task moves from pending to one of its end states and how that outcome reaches
 * continuations, groups made with WhenAll, and Result values. A TaskCompletionSource is the
 * writing side and its GetTask the reading side, so most tests finish a source and then read the
 * task. No engine is started: the main-thread queue is emptied and drained by hand where a test
 * needs it.
 */
#include "engine/core/task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace {

using engine::Error;
using engine::MainThread;
using engine::Task;
using engine::TaskCompletionSource;
using engine::TaskStatus;

TEST(Task, CompletesOnceAndIgnoresLaterAttempts) {
  TaskCompletionSource<int> source;
  EXPECT_TRUE(source.SetResult(4));
  // The first outcome stands. Later attempts return false, so racing callers can tell which of
  // them completed the task.
  EXPECT_FALSE(source.SetError(Error("unavailable", "late")));
  EXPECT_FALSE(source.SetCanceled());
  EXPECT_EQ(source.GetTask().Result(), 4);
  EXPECT_EQ(source.GetTask().Status(), TaskStatus::Completed);
}

TEST(Task, ContinueWithRunsAtOnceWhenAlreadyComplete) {
  auto task = Task<int>::FromResult(2);
  int seen = 0;
  auto next = task.ContinueWith([&](const Task<int>& t) {
    seen = t.Result();
    // The continuation's return value becomes the result of the next task, so 2 turns into 20
    // there. Both tasks are finished when ContinueWith returns.
    return seen * 10;
  });
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(next.Result(), 20);
}

TEST(Task, ContinuationExceptionFaultsTheNextTask) {
  // The exception does not escape from ContinueWith, even though the continuation runs inside that
  // call; it becomes the error of the task that was returned.
  auto next = Task<void>::FromResult({}).ContinueWith(
      [](const Task<void>&) -> int { throw std::runtime_error("boom"); });
  ASSERT_TRUE(next.IsFaulted());
  EXPECT_EQ(next.Exception().Message(), "boom");
}

TEST(Task, MainThreadContinuationWaitsForTheQueue) {
  // The queue is shared by the whole process, so leftovers from another test would change the
  // count that Drain returns.
  MainThread::Clear();
  TaskCompletionSource<std::string> source;
  std::string seen;
  source.GetTask().ContinueWithOnMainThread([&](const Task<std::string>& t) { seen = t.Result(); });
  std::thread worker([&] { source.SetResult("done"); });
  worker.join();
  // The worker has been joined, so the task is complete, but its continuation is only queued. It
  // runs inside Drain, on this thread.
  EXPECT_EQ(seen, "");
  EXPECT_EQ(MainThread::Drain(), 1);
  EXPECT_EQ(seen, "done");
}

TEST(Task, CompletedFromManyThreadsRunsEachContinuationOnce) {
  constexpr int kTasks = 200;
  std::vector<TaskCompletionSource<int>> sources(kTasks);
  std::atomic<int> runs{0};
  // Attached before the threads start, so each continuation is run by whichever thread wins the
  // race for its task.
  for (auto& s : sources) s.GetTask().ContinueWith([&](const Task<int>&) { runs++; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // All four threads try to complete all 200 tasks, which makes 800 attempts for 200 wins. The
      // counter must end at 200: more would mean a continuation ran twice, fewer that one was
      // lost.
      for (int i = 0; i < kTasks; ++i) sources[i].SetResult(t);
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(runs.load(), kTasks);
}

struct WhenAllCase {
  const char* name;
  TaskStatus first, second;
  TaskStatus expected;
};

class WhenAllTable : public ::testing::TestWithParam<WhenAllCase> {};

// Finishes a source with the wanted outcome. The tag is used only as the message of a failure, so
// a test can tell which source an error came from. A status that is not an end state would leave
// the source pending.
void Finish(const TaskCompletionSource<int>& s, TaskStatus status, const char* tag) {
  if (status == TaskStatus::Completed) s.SetResult(1);
  if (status == TaskStatus::Faulted) s.SetError(Error("unavailable", tag));
  if (status == TaskStatus::Canceled) s.SetCanceled();
}

TEST_P(WhenAllTable, OutcomeOfTheGroup) {
  const auto& c = GetParam();
  TaskCompletionSource<int> a, b;
  auto all = engine::WhenAll(a.GetTask(), b.GetTask());
  Finish(a, c.first, "first");
  // The group waits for both members, even if the first has already failed or been cancelled, so
  // that its outcome can be chosen from the full set.
  EXPECT_FALSE(all.IsCompleted());
  Finish(b, c.second, "second");
  // A failure outranks a cancellation, and a cancellation outranks success. In
  // "failure_beats_cancel" the first member is cancelled and finishes earlier, yet the group is
  // faulted.
  EXPECT_EQ(all.Status(), c.expected);
  if (c.expected == TaskStatus::Faulted) {
    // The first failure by position wins, whatever finished first.
    EXPECT_EQ(all.Exception().Message(), c.first == TaskStatus::Faulted ? "first" : "second");
  }
}

INSTANTIATE_TEST_SUITE_P(Task, WhenAllTable,
                         ::testing::Values(WhenAllCase{"both_done", TaskStatus::Completed,
                                                       TaskStatus::Completed,
                                                       TaskStatus::Completed},
                                           WhenAllCase{"one_failure", TaskStatus::Completed,
                                                       TaskStatus::Faulted, TaskStatus::Faulted},
                                           WhenAllCase{"two_failures", TaskStatus::Faulted,
                                                       TaskStatus::Faulted, TaskStatus::Faulted},
                                           WhenAllCase{"failure_beats_cancel", TaskStatus::Canceled,
                                                       TaskStatus::Faulted, TaskStatus::Faulted},
                                           WhenAllCase{"cancelled", TaskStatus::Completed,
                                                       TaskStatus::Canceled, TaskStatus::Canceled}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Task, WhenAllOfValuesKeepsTheirOrder) {
  TaskCompletionSource<int> a, b;
  auto all = engine::WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
  // Finished in reverse on purpose: the values must follow the position in the list, giving 1, 2,
  // and not the order of completion.
  b.SetResult(2);
  a.SetResult(1);
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));
}

// A finished task read as a Result, and a task completed from one, agree on
// every outcome; a cancelled task reads as "cancelled" with the caller's words.
TEST(Task, TasksAndResultsTurnIntoEachOther) {
  for (TaskStatus status : {TaskStatus::Completed, TaskStatus::Faulted, TaskStatus::Canceled}) {
    TaskCompletionSource<int> source;
    Finish(source, status, "down");
    // The text is used only if the task was cancelled; a failed task keeps its own error.
    engine::Result<int> read = source.GetTask().ToResult("the count was cancelled");
    TaskCompletionSource<int> again;
    again.Complete(read);
    switch (status) {
      case TaskStatus::Completed:
        EXPECT_EQ(*read, 1);
        EXPECT_EQ(again.GetTask().Result(), 1);
        break;
      case TaskStatus::Faulted:
        EXPECT_EQ(read.error(), Error("unavailable", "down"));
        EXPECT_EQ(again.GetTask().Exception(), Error("unavailable", "down"));
        break;
      // The way back is not symmetrical here. Cancelled becomes an error in the Result, so the
      // task completed from it is faulted and no longer cancelled.
      default:
        EXPECT_TRUE(read.Is(engine::ErrorKind::kCancelled));
        EXPECT_EQ(read.Message(), "the count was cancelled");
        EXPECT_TRUE(again.GetTask().IsFaulted()) << "a Result has no cancelled state";
        break;
    }
  }
  TaskCompletionSource<void> done;
  EXPECT_TRUE(done.Complete(engine::Ok()));
  EXPECT_TRUE(done.GetTask().ToResult().ok());
  // Reading too early is a mistake by the caller, so it throws instead of returning an error that
  // could be taken for the task's outcome.
  EXPECT_THROW((void)TaskCompletionSource<int>().GetTask().ToResult(), std::logic_error)
      << "a pending task has no result yet";
}

TEST(Error, FullTextHasKindMessageAndTrace) {
  // Kind and message are joined by a colon and a space, and the trace follows on a line of its
  // own.
  EXPECT_EQ(Error("not-found", "no such document", "at users/x").FullText(),
            "not-found: no such document\nat users/x");
  EXPECT_EQ(Error("not-found", "gone").Message(), "gone");
}

// A task that never completes (a request nobody answers) is freed with its
// continuations once nothing refers to it any more.
TEST(Task, ContinuationsOfATaskThatNeverCompletesAreFreedWithIt) {
  using Attach = std::function<void(const Task<int>&, std::shared_ptr<int>)>;
  // Each case attaches a continuation that holds a copy of the shared pointer, so the pointer's
  // count shows whether the continuation is still alive.
  const std::pair<const char*, Attach> cases[] = {
      {"ContinueWith",
       [](const Task<int>& t, std::shared_ptr<int> held) {
         t.ContinueWith([held](const Task<int>&) {});
       }},
      {"ContinueWithOnMainThread",
       [](const Task<int>& t, std::shared_ptr<int> held) {
         t.ContinueWithOnMainThread([held](const Task<int>&) {});
       }},
      {"WhenAll",
       [](const Task<int>& t, std::shared_ptr<int> held) {
         // The other member is already finished, so the group is kept pending by the task under
         // test alone.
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
      // The inner block ends the life of the only source, and with it the last outside reference
      // to the task.
      TaskCompletionSource<int> never;
      attach(never.GetTask(), held);
    }
    // A count of 1 means that only the local pointer is left. A task and its continuation, or a
    // group and its members, that kept each other alive would leave it higher.
    EXPECT_EQ(held.use_count(), 1) << name;
  }
}

}  // namespace
