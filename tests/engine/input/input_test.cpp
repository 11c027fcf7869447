/*
 * Queues finger, mouse, key and text steps through InputDriver and checks what Input reports on
 * each frame. Nothing queued is visible until the next Step, which applies the steps in order and
 * may hold one back so that a press is seen for a whole frame before its release. The tests
 * therefore alternate between queueing, stepping and reading, and many expectations are about a
 * state that lasts exactly one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_driver.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::Input;
using engine::InputDriver;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public testing_support::GameFixture {};

std::string PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  // Reached only by a value outside the enum; it shows up in the compared text instead of leaving
  // the function without a return.
  return "?";
}

// What finger 0 shows in each frame, as "phase@x,y/dx,dy" or "-".
std::string Finger0() {
  // Looks the finger up by id and not by its place in the list, because the position depends on
  // which fingers were pressed earlier. The casts cut off fractions, which is harmless for the
  // whole numbers used in these cases.
  for (const auto& t : Input::touches())
    if (t.fingerId == 0)
      return PhaseName(t.phase) + "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
             std::to_string(static_cast<int>(t.position.y)) + "/" +
             std::to_string(static_cast<int>(t.deltaPosition.x)) + "," +
             std::to_string(static_cast<int>(t.deltaPosition.y));
  return "-";
}

TEST_F(InputTest, FingerPhasesFollowTheQueuedStepsFrameByFrame) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> frames;  // what is queued before each frame
    // One entry for each entry in frames, read after that frame has run.
    std::vector<std::string> expected;
  };
  // These helpers return the step instead of performing it, so the table can be built first and
  // each step queued just before its frame. The coordinates are captured by value because they are
  // read after the helper has returned.
  auto press = [](float x, float y) { return [=] { InputDriver::PressFinger(0, Vector2(x, y)); }; };
  auto move = [](float x, float y) { return [=] { InputDriver::MoveFinger(0, Vector2(x, y)); }; };
  auto release = [] { return [] { InputDriver::ReleaseFinger(0); }; };
  auto nothing = [] { return [] {}; };
  const std::vector<Case> cases = {
      {"press, hold, move, release",
       {press(10, 20), nothing(), move(15, 20), nothing(), release(), nothing()},
       {"Began@10,20/0,0", "Stationary@10,20/0,0", "Moved@15,20/5,0", "Stationary@15,20/0,0",
        "Ended@15,20/0,0", "-"}},
      {"a press and release queued before one frame still last two frames",
       {[] { InputDriver::Tap(Vector2(5, 5)); }, nothing(), nothing()},
       {"Began@5,5/0,0", "Ended@5,5/0,0", "-"}},
      {"moves between two frames add up; a move queued with the press waits",
       {[] {
          InputDriver::PressFinger(0, Vector2(0, 0));
          // This move is held back because the press must show for a frame first. On the next
          // frame it is joined with the move to 7,9, so the delta is 7,9 from the press point and
          // not 4,5 from the point in between.
          InputDriver::MoveFinger(0, Vector2(3, 4));
        },
        [] { InputDriver::MoveFinger(0, Vector2(7, 9)); }, nothing()},
       {"Began@0,0/0,0", "Moved@7,9/7,9", "Stationary@7,9/0,0"}},
      {"a move to the same place is stationary",
       {press(1, 1), move(1, 1)},
       {"Began@1,1/0,0", "Stationary@1,1/0,0"}},
      {"the release lands where the finger last moved",
       {press(0, 0),
        [] {
          InputDriver::MoveFinger(0, Vector2(8, 0));
          // Move and release are applied in one frame: no Moved phase is seen, and the Ended touch
          // carries the whole delta of 8,0.
          InputDriver::ReleaseFinger(0);
        }},
       {"Began@0,0/0,0", "Ended@8,0/8,0"}},
      {"cancel",
       {press(2, 2), [] { InputDriver::CancelFinger(0); }, nothing()},
       {"Began@2,2/0,0", "Canceled@2,2/0,0", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Some cases end with the finger still down, and without this the next press of finger 0 would
    // be ignored as a repeat.
    InputDriver::Clear();
    std::vector<std::string> seen;
    for (const auto& queue : c.frames) {
      queue();
      Step();
      seen.push_back(Finger0());
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(InputTest, FingersAreListedInPressOrderAndKeepTheirIds) {
  InputDriver::PressFinger(3, Vector2(1, 1));
  Step();
  InputDriver::PressFinger(1, Vector2(2, 2));
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  InputDriver::ReleaseFinger(3);
  // The first step shows the finger as Ended and it is still listed; the second removes it. The
  // remaining finger then moves up to index 0 but keeps its id 1.
  Step(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // Out of range: a default touch and an error, never a crash.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_TRUE(log_.ContainsSubstring("Input::GetTouch: index 5 out of range"));
}

TEST_F(InputTest, MistakenFingerStepsAreIgnoredWithAWarning) {
  InputDriver::ReleaseFinger(7);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "InputDriver: finger 7 is not down; the move or release is ignored"));
  InputDriver::PressFinger(0, Vector2(1, 1));
  Step();
  // The second press is dropped as a whole, its position included, so the finger stays at 1,1 and
  // becomes stationary.
  InputDriver::PressFinger(0, Vector2(9, 9));
  Step();
  EXPECT_EQ(Finger0(), "Stationary@1,1/0,0");
  EXPECT_TRUE(log_.ContainsSubstring("finger 0 is already down"));
}

TEST_F(InputTest, MouseButtonsWheelAndTouchesAreSeparate) {
  InputDriver::PressMouse(0, Vector2(100, 200));
  InputDriver::ScrollMouse(Vector2(0, 1));
  // Scroll steps queued before one frame are summed: 1 and 2 give 3. The axis reports a tenth of
  // that, 0.3.
  InputDriver::ScrollMouse(Vector2(0, 2));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 200));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
  EXPECT_EQ(Input::touchCount(), 0);  // no touch from the mouse
  EXPECT_TRUE(Input::anyKeyDown());   // a mouse button counts as a key

  // A release queued right after a press waits a frame.
  InputDriver::ReleaseMouse(0);
  // Release and press are queued together but take a frame each, so both edges can be seen: up on
  // the next frame, down again on the one after.
  InputDriver::PressMouse(0);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The wheel delta belongs to a single frame and falls back to zero without a step to reset it.
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  InputDriver::PressFinger(0, Vector2(5, 5));
  Step();
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 200));  // no mouse from a touch
  // The mouse button is still held from the frame before, but anyKeyDown looks for new presses
  // only, so it is false too.
  EXPECT_FALSE(Input::anyKeyDown());                     // a touch is not a key
}

TEST_F(InputTest, KeysAndTypedTextLastOneFrame) {
  // A tap is a press and a release, spread over two frames: down and held on the first, up on the
  // second, nothing on the third.
  InputDriver::TapKey(KeyCode::Return);
  InputDriver::TypeText("h\xC3\xA9");
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::GetKey(KeyCode::Return));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(Input::inputString(), "h\xC3\xA9");
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
  // On the frame of the release the key no longer counts as held, though GetKeyUp is true.
  EXPECT_FALSE(Input::anyKey());
  EXPECT_EQ(Input::inputString(), "");
  Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
  EXPECT_FALSE(Input::anyKeyDown());

  InputDriver::TypeText("x");
  Step();
  EXPECT_TRUE(Input::anyKeyDown());  // typing alone counts as a key press
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce) {
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  // Asked for twice on purpose: both reads give 0, but the log must hold a single line, so a call
  // made every frame does not flood it.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_EQ(log_.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"Input::GetAxis: unknown axis \"Horizontal\""}));
}

TEST_F(InputTest, StateIsResetBetweenTests) {
  // A finger pressed and never released in one test must not leak into the
  // next: the fixture resets class-level state.
  InputDriver::PressFinger(0, Vector2(1, 1));
  Step();
  // Called here in the middle of the test, so the finger that is still down shows whether the
  // reset clears it.
  testing_support::ResetProcessState();
  // The step after the reset makes sure that neither the finger nor a queued step comes back with
  // the next frame.
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
