/*
 * Drives coroutines (Routine) and async methods (Async) through a frame-stepped engine and checks
 * when they resume, what ends them and where their results or errors go. The bodies append lines
 * to the shared Journal, the tests move time on with Step or RunUntil, and the order and frame
 * numbers of those lines are then compared. The first half covers routines started on a component.
 * The second half covers async methods, which are completed through a TaskCompletionSource and end
 * with a value, an error, a cancellation or a drop when their component is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/async.h"
#include "engine/core/engine.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/time.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/game_fixture.h"

namespace {

using core_test::Journal;
using engine::GameObject;
using engine::Routine;
using Lines = std::vector<std::string>;

class Routines : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The journal outlives a single test, so it is emptied here; otherwise the exact comparisons
    // below would see lines from an earlier test.
    Journal().clear();
    // A plain component is enough to own routines. The tests that destroy or deactivate the owner
    // mostly create their own object instead.
    host_ = &GameObject::Create("host").AddComponent<engine::Component>();
  }
  engine::Component* host_ = nullptr;
};

// The callable is taken by value so that it lives in this coroutine's own frame. The inner routine
// can then still rely on it after the caller's temporary is gone.
Routine Steps(std::function<Routine()> inner) {
  Journal().push_back("outer begins");
  co_await inner();
  Journal().push_back("outer ends at " + std::to_string(engine::Time::frameCount()));
}

// Each wait, on fixed 1/60 s steps: the frame on which the routine resumes.
struct WaitCase {
  const char* name;
  // A factory rather than a Routine, because the table is built before any engine runs; the
  // coroutine is made inside the test, once the frame count is at its starting point.
  std::function<Routine()> make;
  // Absolute frame number, counted from a start on frame 2, not the number of frames waited.
  long resume_frame;
};

Routine AfterNextFrame() {
  co_await engine::NextFrame();
  Journal().push_back("resumed " + std::to_string(engine::Time::frameCount()));
}
Routine AfterSeconds() {
  // At 1/60 s a step, 0.5 s is 30 steps, so a start on frame 2 resumes on frame 32.
  co_await engine::WaitForSeconds(0.5f);
  Journal().push_back("resumed " + std::to_string(engine::Time::frameCount()));
}
Routine AfterRealtimeWhilePaused() {
  // With the scale at zero, game time stands still, so a wait that used scaled time would never
  // end. The realtime wait still advances: 0.25 s is 15 steps, from frame 2 to frame 17.
  engine::Time::SetTimeScale(0);
  co_await engine::WaitForSecondsRealtime(0.25f);
  Journal().push_back("resumed " + std::to_string(engine::Time::frameCount()));
}
Routine AfterCondition() {
  // Started on frame 2, the condition is false on frames 2 to 4 and first holds on frame 5.
  co_await engine::WaitUntil([] { return engine::Time::frameCount() >= 5; });
  Journal().push_back("resumed " + std::to_string(engine::Time::frameCount()));
}
Routine AfterEndOfFrame() {
  // Although the wait begins between two steps, on frame 2, it ends with the next frame that runs,
  // which is frame 3.
  co_await engine::EndOfFrame();
  Journal().push_back("resumed " + std::to_string(engine::Time::frameCount()));
}
Routine AfterTask() {
  engine::TaskCompletionSource<int> source;
  source.SetResult(5);  // finished already: still resumes in a later frame
  // The await hands back the finished task itself, not its value, so the outcome is still to be
  // read with Result().
  auto t = co_await source.GetTask();
  Journal().push_back("resumed " + std::to_string(engine::Time::frameCount()) + " with " +
                      std::to_string(t.Result()));
}

class WaitTable : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTable, ResumesOnTheExpectedFrame) {
  Step(2);  // start in the middle of a run: frame 2
  // StartCoroutine runs the body at once up to its first wait. This is why the journal is checked
  // for emptiness before any further step: a line here would mean that the wait did not suspend.
  host_->StartCoroutine(GetParam().make());
  EXPECT_TRUE(Journal().empty()) << "the first step runs up to the wait";
  // The limit of 120 frames is well above the longest wait in the table, 30 frames, and stops a
  // routine that never resumes from hanging the test.
  ASSERT_TRUE(RunUntil([] { return !Journal().empty(); }, 120));
  // Only the start of the line is compared, since AfterTask adds its value at the end. "resumed "
  // has 8 characters, so for frame 32 the first 10 are taken and must equal "resumed 32".
  EXPECT_EQ(Journal()[0].substr(0, 8 + std::to_string(GetParam().resume_frame).size()),
            "resumed " + std::to_string(GetParam().resume_frame));
}

INSTANTIATE_TEST_SUITE_P(Core, WaitTable,
                         ::testing::Values(WaitCase{"next_frame", AfterNextFrame, 3},
                                           WaitCase{"half_a_second", AfterSeconds, 32},
                                           WaitCase{"realtime_while_paused",
                                                    AfterRealtimeWhilePaused, 17},
                                           WaitCase{"until", AfterCondition, 5},
                                           WaitCase{"end_of_frame", AfterEndOfFrame, 3},
                                           WaitCase{"finished_task", AfterTask, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The inner routine starts within the outer one's first step, so both begin lines appear before
// any frame. Its two waits end on frames 1 and 2, and the outer routine goes on in that same frame
// 2, without a further frame for the return.
TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  host_->StartCoroutine(Steps([]() -> Routine {
    Journal().push_back("inner begins");
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    Journal().push_back("inner ends");
  }));
  EXPECT_EQ(Journal(), (Lines{"outer begins", "inner begins"}));
  Step(2);
  EXPECT_EQ(Journal(), (Lines{"outer begins", "inner begins", "inner ends", "outer ends at 2"}));
}

TEST_F(Routines, OwnerDestroyedOrDeactivatedMidWaitEndsTheRoutine) {
  // Both ways of losing the owner go through the same steps. Each pass makes a new owner, as the
  // first pass destroys its own.
  for (bool destroy : {true, false}) {
    Journal().clear();
    auto& owner = GameObject::Create("owner").AddComponent<engine::Component>();
    auto handle = owner.StartCoroutine(AfterNextFrame());
    EXPECT_TRUE(handle.IsRunning());
    if (destroy)
      engine::Destroy(owner.gameObject());
    else
      owner.gameObject().SetActive(false);
    // The wait would have ended after one step, so three steps leave ample time for a wrongly
    // surviving routine to write its line.
    Step(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(Journal().empty());
    // Only the deactivated owner still exists at this point, so only it can be switched on again.
    if (!destroy) {
      owner.gameObject().SetActive(true);
      Step(2);
      EXPECT_TRUE(Journal().empty()) << "a stopped routine does not come back";
    }
  }
}

TEST_F(Routines, StartOnAnInactiveObjectIsRefusedWithALogLine) {
  auto& owner = GameObject::Create("sleeper").AddComponent<engine::Component>();
  owner.gameObject().SetActive(false);
  auto handle = owner.StartCoroutine(AfterNextFrame());
  // A refused start gives back an empty handle, which tests as false, and the body leaves nothing
  // running.
  EXPECT_FALSE(handle);
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Error,
                    "Coroutine couldn't be started because the game object 'sleeper' is inactive"));
}

TEST_F(Routines, StopCoroutineAndStopAllFromInsideARoutine) {
  auto loop = []() -> Routine {
    // This loop notes its tick before it waits, so starting it already writes one line, before any
    // frame has passed.
    for (;;) {
      Journal().push_back("tick");
      co_await engine::NextFrame();
    }
  };
  auto a = host_->StartCoroutine(loop());
  Step(2);
  host_->StopCoroutine(a);
  Step(2);
  // One tick from the start and one from each of the two steps make three. The two steps after
  // StopCoroutine add none.
  EXPECT_EQ(Journal().size(), 3u);
  Journal().clear();
  engine::Component* host = host_;
  // The component is passed as a parameter, not captured. Parameters are copied into the
  // coroutine's frame, while captures stay in the lambda object, which is destroyed at the end of
  // this statement, before the routine resumes.
  host_->StartCoroutine([](engine::Component* h) -> Routine {
    co_await engine::NextFrame();
    Journal().push_back("stopping");
    // Stopping does not unwind the routine that is making the call. It keeps running to its next
    // co_await and is not resumed after that, so the line after this one is written and "never" is
    // not.
    h->StopAllCoroutines();
    Journal().push_back("still runs to its next wait");
    co_await engine::NextFrame();
    Journal().push_back("never");
  }(host));
  Step(3);
  EXPECT_EQ(Journal(), (Lines{"stopping", "still runs to its next wait"}));
  // Checks that the routine that stopped itself is also taken off the running list, not merely
  // left unresumed.
  EXPECT_EQ(engine().Routines().RunningCount(), 0);
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
  host_->StartCoroutine([]() -> Routine {
    co_await engine::NextFrame();
    // Thrown after a wait, so the exception comes up inside the engine's frame and not in
    // StartCoroutine. Step must return normally, with the text in the log.
    throw std::runtime_error("routine failed");
  }());
  Step(2);
  EXPECT_TRUE(log_.ContainsSubstring("routine failed"));
  EXPECT_EQ(engine().Routines().RunningCount(), 0);
}

// Async methods.
class Loader : public engine::Component {
 public:
  // Public so that a test can complete the load from outside, at a moment and on a thread of its
  // choice.
  engine::TaskCompletionSource<std::string> source;
  std::string loaded;
  engine::Async<std::string> Fetch() {
    auto t = co_await source.GetTask();
    // The status is checked before Result() is read, so a faulted or cancelled task ends as the
    // text "failed" instead of an exception.
    co_return t.IsCompletedSuccessfully() ? t.Result() : "failed";
  }
  engine::Async<> Load() {
    Journal().push_back("load begins");
    // Two async methods are chained here: Load waits for Fetch, which waits for the source.
    // Completing the source has to carry through both before loaded is set.
    loaded = co_await Fetch();
    Journal().push_back("loaded " + loaded);
  }
};

TEST_F(Routines, AsyncRunsAtOnceAndResumesOnTheMainThread) {
  auto& loader = GameObject::Create("loader").AddComponent<Loader>();
  auto done = loader.Load();
  EXPECT_EQ(Journal(), (Lines{"load begins"}));
  std::thread worker([&] { loader.source.SetResult("profile"); });
  // Joining first makes sure the result has been set when IsCompleted is read, so a false there
  // means the resumption is queued, not that the worker was late.
  worker.join();
  EXPECT_FALSE(done.IsCompleted()) << "it resumes in the main-thread queue, not on the worker";
  // One step is enough for both levels: Fetch resumes and returns, and Load then finishes in the
  // same frame.
  Step();
  EXPECT_TRUE(done.IsCompleted());
  EXPECT_EQ(loader.loaded, "profile");
}

TEST_F(Routines, AsyncOfADestroyedComponentIsDroppedAtItsAwait) {
  auto& loader = GameObject::Create("loader").AddComponent<Loader>();
  auto done = loader.Load();
  // Taken while the method is still waiting, so the test sees how the drop reaches a task that
  // someone else holds.
  auto task = done.AsTask();
  // A copy that refers to the same task as the loader's member. It lets the test complete the
  // source after the loader has been destroyed.
  auto source = loader.source;
  engine::Destroy(loader.gameObject());
  Step();
  source.SetResult("late");
  Step(2);
  // A dropped method counts as neither completed nor failed: it has its own state, and its task
  // shows the drop as a cancellation. The late result must not run the rest of Load.
  EXPECT_FALSE(done.IsCompleted());
  EXPECT_TRUE(done.IsDropped());
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(Journal(), (Lines{"load begins"}));
}

TEST_F(Routines, AsyncStillWaitingWhenTheEngineStopsIsFreed) {
  auto& loader = GameObject::Create("loader").AddComponent<Loader>();
  // Nothing completes the source, so the method is still suspended when the test body ends.
  loader.Load();
  EXPECT_EQ(engine::detail::AsyncRegistry::Count(), 1);
  // TearDown destroys the engine; the sanitizer build checks nothing leaks.
}

TEST_F(Routines, UnawaitedAsyncExceptionIsLogged) {
  // The returned Async is discarded, so no awaiter can receive the exception and the log is the
  // only place where it can show up. The await before the throw puts the failure after a
  // suspension, which is why a step is needed.
  [&]() -> engine::Async<> {
    co_await engine::Task<int>::FromResult(1);
    throw std::runtime_error("async failed");
  }();
  Step();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Exception in an async method: async failed"));
}

Routine WaitThenNote(std::function<bool()> condition) {
  // The condition is moved into the wait and is evaluated by the engine on later frames, so
  // whatever it captures by reference must outlive the wait.
  co_await engine::WaitUntil(std::move(condition));
  Journal().push_back("after the wait");
}

// A wait condition that ends its own routine (and then holds) must not
// resume the routine it just ended.
struct EndCase {
  const char* name;
  // Called from inside the wait condition, while the engine is in the middle of checking the very
  // routine that this ends.
  std::function<void(engine::Component&)> end;
};

class ConditionEndsItsRoutine : public Routines, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ConditionEndsItsRoutine, TheRoutineDoesNotResume) {
  engine::Component& owner = *host_;
  auto handle = owner.StartCoroutine(WaitThenNote([&owner] {
    // The condition ends its routine and then reports true, so the engine gets "stopped" and
    // "ready to resume" from one call. The stop has to win.
    GetParam().end(owner);
    return true;
  }));
  // More than one frame, so that a resumption put off to a later frame would be noticed too.
  Step(3);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(Journal().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Core, ConditionEndsItsRoutine,
    ::testing::Values(
        EndCase{"stop_all", [](engine::Component& c) { c.StopAllCoroutines(); }},
        EndCase{"deactivate", [](engine::Component& c) { c.gameObject().SetActive(false); }},
        EndCase{"destroy", [](engine::Component& c) { engine::Destroy(c.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

Routine AwaitFinishedTask() {
  auto t = co_await engine::Task<int>::FromResult(1);
  Journal().push_back("resumed " + std::to_string(engine::Time::frameCount()));
}

TEST_F(Routines, FinishedTaskAwaitedBeforeTheQueueStillResumesInALaterFrame) {
  // A routine started by an input handler (before the frame's queue runs).
  bool started = false;
  auto hook = engine::FrameHooks::Add(engine::FramePhase::Input, [&] {
    // The hook runs on every frame, so the flag limits it to a single start, on frame 1.
    if (started) return;
    started = true;
    Journal().push_back("started " + std::to_string(engine::Time::frameCount()));
    host_->StartCoroutine(AwaitFinishedTask());
  });
  Step(2);
  // The hook captures locals of this test by reference, so it is removed before they go out of
  // scope.
  engine::FrameHooks::Remove(hook);
  // The task is finished already and the routine starts before that frame's queue is run, yet it
  // may not resume in frame 1: the expected line is "resumed 2".
  EXPECT_EQ(Journal(), (Lines{"started 1", "resumed 2"}));
}

Routine NoteEveryFrame() {
  for (;;) {
    // Waits before it writes, so the start itself leaves no tick and the number of ticks equals
    // the number of frames run.
    co_await engine::NextFrame();
    Journal().push_back("tick");
  }
}

TEST_F(Routines, DisablingTheOwningComponentKeepsItsRoutinesRunning) {
  auto handle = host_->StartCoroutine(NoteEveryFrame());
  // Disabling the component is not the same as deactivating its object: the routines go on, with
  // one tick for each of the two steps.
  host_->SetEnabled(false);
  Step(2);
  EXPECT_TRUE(handle.IsRunning());
  EXPECT_EQ(Journal(), (Lines{"tick", "tick"}));
  // Deactivating the object still ends them.
  host_->gameObject().SetActive(false);
  Step();
  EXPECT_FALSE(handle.IsRunning());
}

// Has no component among its parameters, so destroying the "gone" object drops one of its awaiters
// but leaves this method running for the others.
engine::Async<int> Loads(engine::Task<int> task) {
  auto done = co_await task;
  co_return done.Result();
}
// The load and the name are taken by value, so they stay in the coroutine's frame while it waits.
// Several of these methods can await copies of one Async and each gets its value.
engine::Async<void> AwaitsLoad(engine::Component& owner, engine::Async<int> load,
                               std::string name) {
  (void)owner;  // ties the method to it
  int value = co_await load;
  Journal().push_back(name + " " + std::to_string(value));
}

TEST_F(Routines, EveryAsyncMethodAwaitingOneGoesOnInOrderUnlessItsOwnerWent) {
  auto& gone = GameObject::Create("gone").AddComponent<engine::Component>();
  engine::TaskCompletionSource<int> source;
  auto load = Loads(source.GetTask());
  auto first = AwaitsLoad(*host_, load, "first");
  auto dropped = AwaitsLoad(gone, load, "dropped");
  auto last = AwaitsLoad(*host_, load, "last");
  // The middle one of three awaiters is removed before the value arrives, which checks that the
  // list of waiters keeps its order and is not cut short at the gap.
  engine::Destroy(gone.gameObject());
  Step();
  source.SetResult(4);
  Step();
  // Both remaining methods resume within one step, in the order in which they began to wait.
  EXPECT_EQ(Journal(), (Lines{"first 4", "last 4"}));
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(dropped.IsDropped());
  EXPECT_TRUE(last.IsCompleted());
}

// An async method that can fail: it ends with an error of its own kind,
// which its awaiter receives and its task carries, or with a value.
class Counter : public engine::Component {
 public:
  engine::TaskCompletionSource<int> source;
  // The result type carries failures as values, so Report can inspect them without a try block. A
  // faulted or cancelled source is turned into an error first, because Result() may be read only
  // after success. A negative number is then refused with an error of the method's own, so -1
  // gives "invalid-data: negative".
  engine::Async<engine::Result<int>> Count() {
    auto read = co_await source.GetTask();
    if (!read.IsCompletedSuccessfully()) co_return read.ToResult("the count was cancelled").error();
    if (read.Result() < 0) co_return engine::Error(engine::ErrorKind::kInvalidData, "negative");
    co_return read.Result();
  }
  engine::Async<engine::Status> Report() {
    engine::Result<int> counted = co_await Count();
    if (!counted.ok()) {
      Journal().push_back("failed: " + counted.error().FullText());
      // Passing the error on unchanged keeps its kind, which the task made from this method then
      // shows.
      co_return counted.error();
    }
    Journal().push_back("counted " + std::to_string(*counted));
    co_return engine::Ok();
  }
};

TEST_F(Routines, AsyncMethodsEndWithAValueOrAnErrorOfTheirOwnKind) {
  struct Case {
    // Completes the source in one of the ways a real operation can end; it is called after Report
    // has begun to wait.
    std::function<void(const engine::TaskCompletionSource<int>&)> finish;
    const char* line;
    const char* kind;  // empty: success
  };
  for (const Case& c : std::vector<Case>{
           {[](const auto& s) { s.SetResult(3); }, "counted 3", ""},
           {[](const auto& s) { s.SetResult(-1); }, "failed: invalid-data: negative",
            "invalid-data"},
           {[](const auto& s) { s.SetError(engine::Error("unavailable", "offline")); },
            "failed: unavailable: offline", "unavailable"},
           {[](const auto& s) { s.SetCanceled(); }, "failed: cancelled: the count was cancelled",
            "cancelled"},
       }) {
    Journal().clear();
    auto& counter = GameObject::Create("counter").AddComponent<Counter>();
    // Only the task is kept, so the outcome is read the way a caller outside async code would see
    // it.
    auto report = counter.Report().AsTask();
    c.finish(counter.source);
    Step(2);
    EXPECT_EQ(Journal(), (Lines{c.line}));
    if (std::string(c.kind).empty()) {
      EXPECT_TRUE(report.IsCompletedSuccessfully());
    } else if (std::string(c.kind) == "cancelled") {
      EXPECT_TRUE(report.IsCanceled()) << "a cancelled operation cancels its task";
    } else {
      ASSERT_TRUE(report.IsFaulted()) << c.line;
      EXPECT_EQ(report.Exception().Kind(), c.kind) << "not \"exception\": the method's own error";
    }
  }
}

TEST_F(Routines, DroppedAsyncTaskIsCancelledOrGetsItsPromisedAnswer) {
  auto& counter = GameObject::Create("counter").AddComponent<Counter>();
  auto cancelled = counter.Count().AsTask();
  // The argument is the answer to give if the method is dropped. Without one, as in the line
  // before, the task is cancelled.
  auto answered = counter.Count().AsTask(-7);
  auto source = counter.source;
  engine::Destroy(counter.gameObject());
  Step();
  // Comes after the drop, so it must not replace either outcome: the second task keeps -7 and does
  // not become 1.
  source.SetResult(1);
  Step(2);
  EXPECT_TRUE(cancelled.IsCanceled());
  ASSERT_TRUE(answered.IsCompletedSuccessfully());
  EXPECT_EQ(answered.Result(), -7);
}

}  // namespace
