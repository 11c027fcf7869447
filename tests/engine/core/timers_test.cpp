#include "engine/core/timers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Timers;
using Lines = std::vector<std::string>;

class TimersTest : public testing_support::GameFixture {
 protected:
  // Notes the call with the frame it ran in.
  std::function<void()> Note(const std::string& what) {
    return
        [this, what] { seen_.push_back(what + " @" + std::to_string(engine::Time::frameCount())); };
  }
  Lines seen_;
};

// On fixed 1/60 s steps: a call is made at the start of the first frame
// that is its time or later, in the order the calls were asked for,
// whatever object is active.
TEST_F(TimersTest, CallsComeAtTheFirstFrameTheirTimeHasPassed) {
  Timers::After(0.05, Note("three frames"));
  Timers::After(0, Note("next frame"));
  Timers::After(0.05, Note("three frames, second"));
  Timers::After(0.06, Note("four frames"));
  Step(5);
  EXPECT_EQ(seen_, (Lines{"next frame @1", "three frames @3", "three frames, second @3",
                          "four frames @4"}));
}

TEST_F(TimersTest, ACallAskedForWhileTheyRunWaitsForTheNextFrame) {
  Timers::After(0, [this] {
    Note("first")();
    Timers::After(0, Note("asked by the first"));
  });
  Step(3);
  EXPECT_EQ(seen_, (Lines{"first @1", "asked by the first @2"}));
}

TEST_F(TimersTest, AFailingCallIsLoggedAndTheOthersStillRun) {
  Timers::After(0, [] { throw std::runtime_error("no player"); });
  Timers::After(0, Note("after it"));
  Step();
  EXPECT_EQ(seen_, Lines{"after it @1"});
  EXPECT_EQ(log_.Texts(engine::LogLevel::Error), Lines{"Exception in a timer: no player"});
}

TEST_F(TimersTest, ResetDropsWhatIsPending) {
  Timers::After(0.01, Note("dropped"));
  engine::ProcessState::ResetAll();
  Step(3);
  EXPECT_TRUE(seen_.empty());
}

}  // namespace
