#include "engine/core/process_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::ProcessState;

std::vector<std::string>& Resets() {
  static std::vector<std::string> resets;
  return resets;
}

// Resets go in reverse order of registration, so state set up on top of
// other state is reset before what it stands on; a name registered again
// keeps its first place and takes the new reset.
TEST(ProcessState, ResetsRunInReverseOrderOfRegistration) {
  ProcessState::Register("process_test::Lower", [] { Resets().push_back("lower"); });
  ProcessState::Register("process_test::Middle", [] { Resets().push_back("middle, old"); });
  ProcessState::Register("process_test::Upper", [] { Resets().push_back("upper"); });
  ProcessState::Register("process_test::Middle", [] { Resets().push_back("middle"); });
  Resets().clear();
  ProcessState::ResetAll();
  EXPECT_EQ(Resets(), (std::vector<std::string>{"upper", "middle", "lower"}));
}

TEST(ProcessState, NamesAreQualifiedCppNames) {
  for (const char* name : {"engine::Physics", "game::Database", "a::b::C_2"})
    EXPECT_NO_THROW(ProcessState::Register(name, [] {})) << name;
  for (const char* name :
       {"engine.Physics", "engine.ui.canvases", "Physics", "engine::", "::Physics",
        "engine::ui canvases", "game::AchievementManager.delays", "1st::Thing", ""})
    EXPECT_THROW(ProcessState::Register(name, [] {}), std::invalid_argument) << name;
}

}  // namespace
