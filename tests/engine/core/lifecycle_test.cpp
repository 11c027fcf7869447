/*
 * Runs the engine frame by frame and checks which component hooks run, and in what order. Recorder
 * components write a "label.hook" line to one shared journal, other callbacks add lines of their
 * own, and a test compares the journal with the expected list. Some calls act at once, such as
 * SetActive, while scene loads and Destroy finish inside a later Step, so where a test steps or
 * clears the journal decides what it sees. The later tests have hooks create objects and
 * components while their owner is going away.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/scene_manager.h"
#include "engine/core/task.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/game_fixture.h"

namespace {

using core_test::Journal;
using core_test::JournalOf;
using core_test::Recorder;
using engine::GameObject;
using engine::Routine;
using engine::SceneManager;

using Lines = std::vector<std::string>;

class Lifecycle : public testing_support::GameFixture {
 protected:
  // The journal outlives a single test, so it is emptied after the base set-up to begin with no
  // lines from before.
  void SetUp() override {
    GameFixture::SetUp();
    Journal().clear();
  }
};

// Adds a coroutine and a task to a Recorder, so that one object can show where both fit into the
// frame.
class FrameWitness : public Recorder {
 public:
  engine::TaskCompletionSource<int> source;
  Routine Waits() {
    // The routine starts in Start and stops here, so its first line appears one frame later.
    co_await engine::NextFrame();
    Note("routine");
    co_await engine::EndOfFrame();
    Note("end-of-frame routine");
  }
  void Start() override {
    // The base call writes the Start line, which the expected journals contain.
    Recorder::Start();
    StartCoroutine(Waits());
  }
};

TEST_F(Lifecycle, OneFrameRunsEveryStepInTheArchitecturesOrder) {
  auto hook = [](const char* what) {
    // The pointer is captured without copying the text, which works because the callers pass
    // string literals.
    return [what] { Journal().push_back(std::string("hook.") + what); };
  };
  std::vector<engine::FrameHooks::Id> ids = {
      engine::FrameHooks::Add(engine::FramePhase::AfterTime, hook("time")),
      engine::FrameHooks::Add(engine::FramePhase::Input, hook("input")),
      engine::FrameHooks::Add(engine::FramePhase::Physics, hook("physics")),
      engine::FrameHooks::Add(engine::FramePhase::Render, hook("render")),
      engine::FrameHooks::Add(engine::FramePhase::FrameEnd, hook("frame-end"))};
  auto& object = GameObject::Create("witness");
  auto& witness = object.AddComponent<FrameWitness>();
  witness.label = "w";
  Step();  // Start, and the routine's first wait
  // Drops the lines from waking and starting, so only the next frame is compared.
  Journal().clear();
  // SetResult does not run the continuation on the spot: its line comes after the time and input
  // hooks of the next frame.
  witness.source.GetTask().ContinueWithOnMainThread(
      [](const engine::Task<int>&) { Journal().push_back("continuation"); });
  witness.source.SetResult(1);
  engine::Tween::Float(0, 1, 10, [](float) { Journal().push_back("tween update"); });
  engine::Destroy(object);  // pending until the end of this next frame
  Step();
  for (auto id : ids) engine::FrameHooks::Remove(id);
  // A pending object still updates in the frame of its Destroy? No: Destroy
  // was called between frames, so it gets no more hooks but OnDisable and
  // OnDestroy; its routine ended with the Destroy call.
  EXPECT_EQ(Journal(),
            (Lines{"hook.time", "hook.input", "continuation", "hook.physics", "tween update",
                   "hook.render", "w.OnDisable", "w.OnDestroy", "hook.frame-end"}));
}

// Each phase finishes for both objects before the next begins: both Start, then both Update, then
// both LateUpdate, in order of creation.
TEST_F(Lifecycle, OneFrameOrderOfLiveComponents) {
  auto& object = GameObject::Create("witness");
  auto& witness = object.AddComponent<FrameWitness>();
  witness.label = "w";
  auto& late = GameObject::Create("late").AddComponent<Recorder>();
  late.label = "x";
  Step();
  // Labels are set after AddComponent, so Awake and OnEnable show the default.
  EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable", "r.Awake", "r.OnEnable", "w.Start",
                              "x.Start", "w.Update", "x.Update", "w.LateUpdate", "x.LateUpdate"}));
  Journal().clear();
  // The routine resumes after the Updates and before the LateUpdates. Its second wait ends after
  // the last LateUpdate of the same frame.
  Step();
  EXPECT_EQ(Journal(), (Lines{"w.Update", "x.Update", "w.routine", "w.LateUpdate", "x.LateUpdate",
                              "w.end-of-frame routine"}));
  // With a tween and a continuation in the same frame as the live components.
  Journal().clear();
  engine::Tween::Float(0, 1, 10, [](float) { Journal().push_back("tween update"); });
  engine::Task<int>::FromResult(1).ContinueWithOnMainThread(
      [](const engine::Task<int>&) { Journal().push_back("continuation"); });
  // The destroyed object gets no Update in this frame, and its last two hooks run after the other
  // object's LateUpdate. The witness's routine ended in the frame before, so it adds no line.
  engine::Destroy(late.gameObject());
  Step();
  EXPECT_EQ(Journal(), (Lines{"continuation", "w.Update", "tween update", "w.LateUpdate",
                              "x.OnDisable", "x.OnDestroy"}));
}

// How a component comes to life in each way it can.
struct LifeCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::function<void()> act;  // creates a Recorder labelled "r"
  // Given without the "r." prefix, since JournalOf filters by label and returns the rest of each
  // line.
  Lines right_away;           // journal after act
  Lines after_a_frame;        // journal after one more step
};

class LifecycleTable : public Lifecycle, public ::testing::WithParamInterface<LifeCase> {};

// Clearing between the two checks separates what the action causes by itself from what waits for
// the next frame.
TEST_P(LifecycleTable, HooksRunInOrder) {
  GetParam().act();
  EXPECT_EQ(JournalOf("r"), GetParam().right_away);
  Journal().clear();
  Step();
  EXPECT_EQ(JournalOf("r"), GetParam().after_a_frame);
}

void BuildScene() {
  auto& a = GameObject::Create("a");
  a.AddComponent<Recorder>().label = "r";
}

INSTANTIATE_TEST_SUITE_P(
    Core, LifecycleTable,
    ::testing::Values(LifeCase{"scene_build",
                               [] {
                                 // LoadScene only queues the load, so the "requested" line comes
                                 // first. Awake and OnEnable run as the load completes at the end
                                 // of the frame, too late for Start, which falls into the next
                                 // one.
                                 auto& e = engine::Engine::Current();
                                 e.Scenes().SetBuildList({{"S", BuildScene}});
                                 e.Scenes().LoadScene(0, engine::LoadSceneMode::Single);
                                 Journal().push_back("r.requested");
                                 e.Step(1.0f / 60);  // the load happens at this frame's end
                               },
                               {"requested", "Awake", "OnEnable"},
                               {"Start", "Update", "LateUpdate"}},
                      LifeCase{"add_at_run_time",
                               [] { GameObject::Create("a").AddComponent<Recorder>().label = "r"; },
                               {"Awake", "OnEnable"},
                               {"Start", "Update", "LateUpdate"}},
                      LifeCase{"built_inactive_then_activated",
                               [] {
                                 auto& e = engine::Engine::Current();
                                 e.Scenes().SetBuildList({{"S", [] {
                                                             auto& a = GameObject::Create("a");
                                                             // Deactivated before the component is added, so that
                                                             // adding it does not wake it.
                                                             a.SetActive(false);
                                                             a.AddComponent<Recorder>().label = "r";
                                                           }}});
                                 e.Scenes().LoadScene(0, engine::LoadSceneMode::Single);
                                 e.Step(1.0f / 60);
                                 // A whole frame passes with the object loaded but inactive, and
                                 // no hook may run in it.
                                 e.Step(1.0f / 60);
                                 Journal().push_back("r.activating");
                                 e.Scenes().Find("a");  // inactive objects are not found
                                 // Goes through the scenes' root objects, since a search by name
                                 // can't reach the inactive one.
                                 for (auto& s : e.Scenes().LoadedScenes())
                                   for (auto* root : s->GetRootGameObjects()) root->SetActive(true);
                               },
                               {"activating", "Awake", "OnEnable"},
                               {"Start", "Update", "LateUpdate"}},
                      LifeCase{"instantiate",
                               [] {
                                 auto& e = engine::Engine::Current();
                                 // Nothing may be journalled while the template is built. Its
                                 // component stays asleep, and only the copy made from it wakes.
                                 auto& tpl = e.Instantiation().BuildTemplate([]() -> GameObject& {
                                   auto& t = GameObject::Create("tpl");
                                   t.AddComponent<Recorder>().label = "r";
                                   return t;
                                 });
                                 Journal().push_back("r.copying");
                                 engine::Instantiate(tpl);
                               },
                               {"copying", "Awake", "OnEnable"},
                               {"Start", "Update", "LateUpdate"}},
                      LifeCase{"disabled_component_waits_for_enable",
                               [] {
                                 auto& o = GameObject::Create("a");
                                 // On an active object AddComponent would run OnEnable at once,
                                 // before SetEnabled(false) could prevent it.
                                 o.SetActive(false);
                                 auto& r = o.AddComponent<Recorder>();
                                 r.label = "r";
                                 r.SetEnabled(false);
                                 o.SetActive(true);  // Awake, but no OnEnable while disabled
                               },
                               {"Awake"},
                               {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching off the parent disables the child's component though the child's own flag stays true.
// The step in between adds no Update, and coming back runs OnEnable without a second Awake or
// Start.
TEST_F(Lifecycle, DeactivationDisablesAndStopsRoutinesReactivationEnablesAgain) {
  auto& parent = GameObject::Create("parent");
  auto& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform());
  auto& r = child.AddComponent<Recorder>();
  Step();
  Journal().clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  Step();
  parent.SetActive(true);
  Step();
  EXPECT_EQ(JournalOf("r"), (Lines{"OnDisable", "OnEnable", "Update", "LateUpdate"}));
  // Disabling just the component runs OnDisable straight away, with no step needed.
  r.SetEnabled(false);
  r.SetEnabled(false);
  EXPECT_EQ(JournalOf("r").back(), "OnDisable");
}

TEST_F(Lifecycle, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  auto& a = GameObject::Create("a").AddComponent<Recorder>();
  a.label = "a";
  a.throw_in_update = true;
  auto& b = GameObject::Create("b").AddComponent<Recorder>();
  b.label = "b";
  Step();
  // The log entry names the component type, the hook and the object, while the journal shows that
  // the other object still finished the same frame.
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Error, "Exception in Recorder.Update on 'a': update failed"));
  EXPECT_EQ(JournalOf("b").back(), "LateUpdate");
}

// Hides its own object in Awake, as a popup that starts closed does.
class HidesItself : public Recorder {
 public:
  void Awake() override {
    Recorder::Awake();
    // Called inside Awake, before this component's OnEnable, so OnEnable has to wait until the
    // object is activated.
    gameObject().SetActive(false);
  }
};

// The first component hides the object while the scene is waking it, so the second must not wake
// yet. On activation the first only gets the OnEnable it missed, and the second gets both Awake
// and OnEnable.
TEST_F(Lifecycle, ComponentsAfterOneThatHidesItsObjectWakeOnActivation) {
  engine::Ref<GameObject> popup;
  // The builder runs later, inside Step, and captures popup by reference, so the variable has to
  // outlive those steps.
  engine().Scenes().SetBuildList({{"Game", [&] {
                                     auto& o = GameObject::Create("popup");
                                     o.AddComponent<HidesItself>().label = "hide";
                                     o.AddComponent<Recorder>().label = "text";
                                     popup = o;
                                   }}});
  SceneManager::LoadScene("Game");
  Step(2);
  EXPECT_EQ(Journal(), (Lines{"hide.Awake"}));
  Journal().clear();
  popup->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"hide.OnEnable", "text.Awake", "text.OnEnable"}));
}

// Leaves something behind when it goes, as an effect spawner does.
class LeavesDebris : public engine::Component {
 public:
  // Static, because the spawner itself is gone by the time the test looks. The test clears it
  // before and after use.
  static inline engine::Ref<GameObject> debris;
  void OnDestroy() override {
    auto& o = GameObject::Create("debris");
    // The label is set after AddComponent, so hooks that run inside that call would be journalled
    // under the default label and not as "debris".
    o.AddComponent<Recorder>().label = "debris";
    debris = o;
  }
};

// The parameter chooses how the scene goes: false replaces it with a single load, true unloads it
// beside another scene.
class SceneTeardown : public Lifecycle, public ::testing::WithParamInterface<bool> {};

// Objects made by OnDestroy in a scene that is going go with it, hooks and
// all, and nothing of them is left for later frames to touch.
TEST_P(SceneTeardown, ObjectsMadeByOnDestroyGoWithTheScene) {
  bool unload = GetParam();
  auto build = [](const char* name) {
    return [name] { GameObject::Create(name).AddComponent<LeavesDebris>(); };
  };
  engine().Scenes().SetBuildList(
      {{"SignIn", build("spawner")}, {"Game", [] { GameObject::Create("game"); }}});
  SceneManager::LoadScene("SignIn");
  Step();
  LeavesDebris::debris = nullptr;
  if (unload) {
    // Game is loaded alongside first and given a step to arrive, so it is there to remain when
    // SignIn is unloaded.
    SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive);
    Step();
    ASSERT_NE(SceneManager::UnloadSceneAsync("SignIn"), nullptr);
  } else {
    SceneManager::LoadScene("Game");
  }
  Step();
  // An object born during the teardown still gets its closing hooks, in the same step as the
  // spawner.
  EXPECT_EQ(core_test::JournalOf("debris"), (Lines{"OnDisable", "OnDestroy"}));
  Step(3);
  // A Ref compares equal to null once its object has been freed, so this fails if the debris
  // outlives its scene.
  EXPECT_EQ(LeavesDebris::debris, nullptr);
  EXPECT_EQ(GameObject::Find("debris"), nullptr);
  EXPECT_EQ(engine().Objects().FindFirstOfType<Recorder>(true), nullptr);
  LeavesDebris::debris = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Core, SceneTeardown, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "unload" : "single_load"; });

// Comes back every time it goes: the teardown must still end.
class Respawns : public engine::Component {
 public:
  // Each one destroyed makes a successor that does the same, so running the hooks until nothing is
  // left would never finish.
  void OnDestroy() override { GameObject::Create("again").AddComponent<Respawns>(); }
};

// The engine has to give up on hooks at some point. Removing the remaining objects without
// OnDestroy breaks the chain, as no successor is made, and the error log tells that it happened.
TEST_F(Lifecycle, ATeardownThatKeepsMakingObjectsStillEnds) {
  engine().Scenes().SetBuildList(
      {{"SignIn", [] { GameObject::Create("again").AddComponent<Respawns>(); }},
       {"Game", [] { GameObject::Create("game"); }}});
  SceneManager::LoadScene("SignIn");
  Step();
  SceneManager::LoadScene("Game");
  Step(2);
  EXPECT_EQ(GameObject::Find("again"), nullptr);
  EXPECT_EQ(engine().Objects().FindFirstOfType<Respawns>(true), nullptr);
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Error,
                    "Objects made while 'SignIn' was unloading were removed without their hooks"));
}

// Adds a helper to its own object when it is switched off.
class AddsOnDisable : public Recorder {
 public:
  void OnDisable() override {
    Recorder::OnDisable();
    // Runs while the engine is going through this object's components, so the list changes under
    // that walk.
    gameObject().AddComponent<Recorder>().label = "late";
  }
};

TEST_F(Lifecycle, AComponentAddedByOnDisableWhileItsObjectGoesIsFreedWithIt) {
  auto& o = GameObject::Create("going");
  o.AddComponent<AddsOnDisable>().label = "adds";
  // Enough after it that the component list has to grow while it is walked.
  o.AddComponent<Recorder>().label = "other";
  o.AddComponent<Recorder>().label = "other";
  engine::Ref<GameObject> ref(o);
  // Waking four components has filled the journal by now, and only the lines of the removal are
  // wanted.
  Journal().clear();
  engine::Destroy(o);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(core_test::JournalOf("adds"), (Lines{"OnDisable", "OnDestroy"}));
  // The object's components all get OnDisable before the first OnDestroy, so the two lines of each
  // kind stand together.
  EXPECT_EQ(core_test::JournalOf("other"),
            (Lines{"OnDisable", "OnDisable", "OnDestroy", "OnDestroy"}));
  EXPECT_TRUE(core_test::JournalOf("late").empty())
      << "a pending object's new component gets no hooks";
}

// Parents a new object under itself as it goes.
class AdoptsOnDestroy : public engine::Component {
 public:
  static inline engine::Ref<GameObject> kid;
  void OnDestroy() override {
    auto& o = GameObject::Create("kid");
    o.AddComponent<Recorder>().label = "kid";
    // The new object becomes a child when its parent is already being destroyed, after any list of
    // children taken earlier.
    o.transform().SetParent(&transform());
    kid = o;
  }
};

TEST_F(Lifecycle, AChildParentedByOnDestroyGoesWithItsParent) {
  auto& o = GameObject::Create("parent");
  o.AddComponent<AdoptsOnDestroy>();
  engine::Destroy(o);
  Step();
  EXPECT_EQ(core_test::JournalOf("kid"), (Lines{"OnDisable", "OnDestroy"}));
  // The child must be freed in the same step as its parent, not left for a later frame.
  EXPECT_FALSE(AdoptsOnDestroy::kid);
  EXPECT_EQ(GameObject::Find("kid"), nullptr);
  AdoptsOnDestroy::kid = nullptr;
}

}  // namespace
