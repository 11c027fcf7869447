// The small timed behaviours: the delayed event and the two self-destruct
// timers, on fixed 1/60 s steps; and the marker components that do nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/shell/async_simulation.h"
#include "game/shell/deactivate_on_start.h"
#include "game/shell/delete_timer.h"
#include "game/shell/destroy_after_time.h"
#include "game/shell/disable_on_start.h"
#include "game/shell/scene_management_extra.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Time;

class TimedBehavioursTest : public testing_support::GameFixture {};

// The wait is measured in scaled time. With asyncTime 1 at scale 0.5, the game clock moves half a
// step per frame, so the event takes about 120 frames rather than 60.
TEST_F(TimedBehavioursTest, AsyncSimulationRaisesItsEventOnceAfterItsTime) {
  struct Case {
    float asyncTime;
    float timeScale;
  };
  const Case cases[] = {{2.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "asyncTime " << c.asyncTime << ", scale " << c.timeScale);
    Time::SetTimeScale(c.timeScale);
    auto& simulation = GameObject::Create("Simulation").AddComponent<game::AsyncSimulation>();
    // The 2.0 case leaves the field untouched, so it also checks that 2 seconds is the default.
    if (c.asyncTime != 2.0f) simulation.asyncTime = c.asyncTime;
    int raised = 0;
    double raisedAt = -1;
    simulation.customEvent.AddListener([&] {
      ++raised;
      raisedAt = Time::time();
    });
    Step();  // Start
    // Read after the first step, because the wait begins when the component starts, not when it is
    // added.
    const double startedAt = Time::time();
    EXPECT_TRUE(RunUntil([&] { return raised > 0; }, 400, "the event"));
    // Scaled time: within the frame in which asyncTime seconds have passed.
    EXPECT_GE(raisedAt - startedAt, c.asyncTime - 1e-6);
    // The event may come at most one scaled frame late. For an asyncTime of 0 this means within
    // the first frame after the start.
    EXPECT_LT(raisedAt - startedAt, c.asyncTime + kDt * c.timeScale + 1e-6);
    // 300 frames are 5 s, or 2.5 s at half speed. That is longer than any asyncTime used at the
    // same scale, so a repeating event would be counted again.
    Step(300);
    EXPECT_EQ(raised, 1);
    engine::Destroy(simulation.gameObject());
    Step();
  }
}

TEST_F(TimedBehavioursTest, TimersDestroyTheirObjectAfterTheirDelay) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> add;
    double delay;
  };
  // The default cases set no field and so fix the built-in delays: 1 s for DeleteTimer and 3 s for
  // DestroyAfterTime.
  const Case cases[] = {
      {"DeleteTimer default", [](GameObject& o) { o.AddComponent<game::DeleteTimer>(); }, 1.0},
      {"DeleteTimer 0.25 s",
       [](GameObject& o) { o.AddComponent<game::DeleteTimer>().timer = 0.25f; }, 0.25},
      {"DestroyAfterTime default", [](GameObject& o) { o.AddComponent<game::DestroyAfterTime>(); },
       3.0},
      {"DestroyAfterTime 0.5 s",
       [](GameObject& o) { o.AddComponent<game::DestroyAfterTime>().lifetime = 0.5f; }, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& object = GameObject::Create("Timed");
    auto& child = GameObject::Create("Child");
    // Parented so that the test can also check that destroying the object takes its children with
    // it.
    child.transform().SetParent(&object.transform());
    c.add(object);
    // A Ref tests false once its object is destroyed. The plain references above must not be used
    // after that point.
    engine::Ref<GameObject> ref(object);
    engine::Ref<GameObject> childRef(child);
    Step();  // Start
    const double startedAt = Time::time();
    // The limit of 400 frames is over 6 s, well past the longest delay of 3 s. The half-frame
    // tolerance that follows pins the destroy to one exact frame.
    EXPECT_TRUE(RunUntil([&] { return !ref; }, 400, "the destroy"));
    // Gone at the end of the frame in which the delay ran out, not before.
    EXPECT_NEAR(Time::time() - startedAt, c.delay, kDt / 2);
    EXPECT_FALSE(childRef);
  }
}

// Whatever their names say, these components leave their object alone.
TEST_F(TimedBehavioursTest, MarkerComponentsDoNothing) {
  auto& object = GameObject::Create("Markers");
  engine::Component* markers[] = {&object.AddComponent<game::DeactivateOnStart>(),
                                  &object.AddComponent<game::DisableOnStart>(),
                                  &object.AddComponent<game::SceneManagementExtra>()};
  // Several frames, so that start-up and a few updates have run before the object is examined.
  Step(5);
  EXPECT_TRUE(object.activeSelf());
  // Checked separately from the object, as a component could switch itself off while its object
  // stays active.
  for (auto* marker : markers) EXPECT_TRUE(marker->enabled());
  EXPECT_TRUE(log_.Texts().empty());
}

}  // namespace
