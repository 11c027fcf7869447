/*
 * Checks when coroutines resume and what ends them. Each test starts a routine on the component in
 * host_, steps some frames and then reads the journal, which the routines write to after their
 * awaits; two of the tests also ask the handle whether the routine is still running.
 */
#include <gtest/gtest.h>

#include <functional>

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

class ReviewRoutines : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Journal().clear();
    host_ = &GameObject::Create("host").AddComponent<engine::Component>();
  }
  // A borrowed pointer: the component belongs to its object, and the destroy case ends both during
  // the test.
  engine::Component* host_ = nullptr;
};

// The condition is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle once the routine is suspended.
Routine WaitThenNote(std::function<bool()> condition) {
  co_await engine::WaitUntil(std::move(condition));
  Journal().push_back("after the wait");
}

// A wait condition that ends its own routine (and then holds) must not
// resume the routine it just ended.
struct EndCase {
  const char* name;
  std::function<void(engine::Component&)> end;
};

class ConditionEndsItsRoutine : public ReviewRoutines,
                                public ::testing::WithParamInterface<EndCase> {};

TEST_P(ConditionEndsItsRoutine, TheRoutineDoesNotResume) {
  engine::Component& owner = *host_;
  auto handle = owner.StartCoroutine(WaitThenNote([&owner] {
    GetParam().end(owner);
    return true;
  }));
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
  // The task is finished before the await, so an awaiter that reported itself ready would carry on
  // in the frame that started the routine.
  auto t = co_await engine::Task<int>::FromResult(1);
  Journal().push_back("resumed " + std::to_string(engine::Time::frameCount()));
}

TEST_F(ReviewRoutines, FinishedTaskAwaitedBeforeTheQueueStillResumesInALaterFrame) {
  // A routine started by an input handler (before the frame's queue runs).
  bool started = false;
  auto hook = engine::FrameHooks::Add(engine::FramePhase::Input, [&] {
    if (started) return;
    // The hook runs again in the second step, so the flag limits it to one start.
    started = true;
    Journal().push_back("started " + std::to_string(engine::Time::frameCount()));
    host_->StartCoroutine(AwaitFinishedTask());
  });
  Step(2);
  // The hook captures this test's locals by reference, so it has to go before they do.
  engine::FrameHooks::Remove(hook);
  EXPECT_EQ(Journal(), (Lines{"started 1", "resumed 2"}));
}

// Never finishes by itself, so a handle that stops running shows the routine was ended from
// outside.
Routine NoteEveryFrame() {
  for (;;) {
    co_await engine::NextFrame();
    Journal().push_back("tick");
  }
}

TEST_F(ReviewRoutines, DisablingTheOwningComponentKeepsItsRoutinesRunning) {
  auto handle = host_->StartCoroutine(NoteEveryFrame());
  host_->SetEnabled(false);
  Step(2);
  EXPECT_TRUE(handle.IsRunning());
  // One line per step, since the routine waits for a new frame before each one.
  EXPECT_EQ(Journal(), (Lines{"tick", "tick"}));
  // Deactivating the object still ends them.
  host_->gameObject().SetActive(false);
  Step();
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
