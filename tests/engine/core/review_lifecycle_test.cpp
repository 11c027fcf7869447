/*
 * Checks which hooks run, and in what order, when objects are hidden, destroyed or created in the
 * middle of a lifecycle hook. Small components do the awkward thing inside Awake, OnDisable or
 * OnDestroy, then the tests step the engine and compare the journal with the expected lines. Where
 * a test must follow an object made inside a hook, a static Ref holds it; statics outlive a test,
 * so the tests set it back to null.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/game_fixture.h"

namespace {

using core_test::Journal;
using core_test::Recorder;
using engine::GameObject;
using engine::SceneManager;
using Lines = std::vector<std::string>;

// Hides its own object in Awake, as a popup that starts closed does.
class HidesItself : public Recorder {
 public:
  void Awake() override {
    // Runs first, so that the Awake line is written before the object goes inactive.
    Recorder::Awake();
    gameObject().SetActive(false);
  }
};

class ReviewLifecycle : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Journal().clear();
  }
};

TEST_F(ReviewLifecycle, ComponentsAfterOneThatHidesItsObjectWakeOnActivation) {
  engine::Ref<GameObject> popup;
  // The builder runs when the scene loads, so popup is empty until then. The hiding component is
  // added first, so the object is inactive by the time the second one would wake.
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
  // SetActive runs the hooks at once, without a step. The first component does not wake again, and
  // the second gets its delayed Awake just before its OnEnable.
  EXPECT_EQ(Journal(), (Lines{"hide.OnEnable", "text.Awake", "text.OnEnable"}));
}

// Leaves something behind when it goes, as an effect spawner does.
class LeavesDebris : public engine::Component {
 public:
  static inline engine::Ref<GameObject> debris;
  void OnDestroy() override {
    auto& o = GameObject::Create("debris");
    o.AddComponent<Recorder>().label = "debris";
    debris = o;
  }
};

// The parameter picks how the scene goes: true unloads it by name beside another scene, false
// replaces it with a single load.
class SceneTeardown : public ReviewLifecycle, public ::testing::WithParamInterface<bool> {};

// Objects made by OnDestroy in a scene that is going go with it, hooks and
// all, and nothing of them is left for later frames to touch.
TEST_P(SceneTeardown, ObjectsMadeByOnDestroyGoWithTheScene) {
  bool unload = GetParam();
  // The returned builder keeps only the pointer, so the name must outlive it, as string literals
  // do.
  auto build = [](const char* name) {
    return [name] { GameObject::Create(name).AddComponent<LeavesDebris>(); };
  };
  engine().Scenes().SetBuildList(
      {{"SignIn", build("spawner")}, {"Game", [] { GameObject::Create("game"); }}});
  SceneManager::LoadScene("SignIn");
  Step();
  // Drops a Ref left by a run that stopped at a failed assertion before its last line.
  LeavesDebris::debris = nullptr;
  if (unload) {
    // Loads the second scene alongside first, so that SignIn is not the only one when it is
    // unloaded.
    SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive);
    Step();
    ASSERT_NE(SceneManager::UnloadSceneAsync("SignIn"), nullptr);
  } else {
    SceneManager::LoadScene("Game");
  }
  Step();
  // The label is set after AddComponent returns, so a hook run inside that call is noted under the
  // default "r" and does not appear in this list.
  EXPECT_EQ(core_test::JournalOf("debris"), (Lines{"OnDisable", "OnDestroy"}));
  Step(3);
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
  // Each removal leaves another object of the same kind, so a teardown that went on until nothing
  // was left would never end.
  void OnDestroy() override { GameObject::Create("again").AddComponent<Respawns>(); }
};

TEST_F(ReviewLifecycle, ATeardownThatKeepsMakingObjectsStillEnds) {
  engine().Scenes().SetBuildList(
      {{"SignIn", [] { GameObject::Create("again").AddComponent<Respawns>(); }},
       {"Game", [] { GameObject::Create("game"); }}});
  SceneManager::LoadScene("SignIn");
  Step();
  SceneManager::LoadScene("Game");
  Step(2);
  EXPECT_EQ(GameObject::Find("again"), nullptr);
  EXPECT_EQ(engine().Objects().FindFirstOfType<Respawns>(true), nullptr);
  // The engine ends the chain by removing the remaining objects without hooks: with no OnDestroy
  // call, no successor is made.
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Error,
                    "Objects made while 'SignIn' was unloading were removed without their hooks"));
}

// Adds a helper to its own object when it is switched off.
class AddsOnDisable : public Recorder {
 public:
  // The new component joins the list that the teardown is walking, so the walk must not keep
  // iterators or references across this hook.
  void OnDisable() override {
    Recorder::OnDisable();
    gameObject().AddComponent<Recorder>().label = "late";
  }
};

TEST_F(ReviewLifecycle, AComponentAddedByOnDisableWhileItsObjectGoesIsFreedWithIt) {
  auto& o = GameObject::Create("going");
  o.AddComponent<AddsOnDisable>().label = "adds";
  // Enough after it that the component list has to grow while it is walked.
  o.AddComponent<Recorder>().label = "other";
  o.AddComponent<Recorder>().label = "other";
  engine::Ref<GameObject> ref(o);
  Journal().clear();
  engine::Destroy(o);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(core_test::JournalOf("adds"), (Lines{"OnDisable", "OnDestroy"}));
  // Two components share this label, and the order shows that every OnDisable comes before the
  // first OnDestroy.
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
    // The parent is already being destroyed, so the same teardown has to pick up a child that was
    // not there when it began.
    o.transform().SetParent(&transform());
    kid = o;
  }
};

TEST_F(ReviewLifecycle, AChildParentedByOnDestroyGoesWithItsParent) {
  auto& o = GameObject::Create("parent");
  o.AddComponent<AdoptsOnDestroy>();
  engine::Destroy(o);
  Step();
  // One step is enough: the child gets its closing hooks and is freed in the same teardown as its
  // parent.
  EXPECT_EQ(core_test::JournalOf("kid"), (Lines{"OnDisable", "OnDestroy"}));
  EXPECT_FALSE(AdoptsOnDestroy::kid);
  EXPECT_EQ(GameObject::Find("kid"), nullptr);
  AdoptsOnDestroy::kid = nullptr;
}

}  // namespace
