/*
 * Exercises object lifetime, lookup, parenting, template copies, events and scene changes against
 * a running engine. Destroy and LoadScene only take effect in a later frame, so the tests call
 * Step between asking for a change and checking its result. Recorder components write their hooks
 * into one process-wide journal, which the tests compare line by line. Refs serve as the probes
 * for lifetime, because they turn false once their target is gone while a plain C++ reference
 * gives no such sign.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/game_fixture.h"

namespace {

using core_test::Journal;
using core_test::JournalOf;
using core_test::Recorder;
using engine::GameObject;
using engine::Ref;
using Lines = std::vector<std::string>;

class Objects : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The journal is a static that outlives a test, so lines from an earlier test would spoil the
    // exact comparisons here.
    Journal().clear();
  }
};

TEST_F(Objects, DestroyIsDeferredToTheEndOfTheFrame) {
  auto& parent = GameObject::Create("parent");
  auto& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform());
  auto& r = child.AddComponent<Recorder>();
  Ref<GameObject> parent_ref(parent);
  Ref<Recorder> child_ref(r);
  // Lets the recorder go through its start-up hooks first, so that after the clear the journal
  // holds teardown lines only.
  Step();
  Journal().clear();

  engine::Destroy(parent);
  engine::Destroy(parent);  // twice is harmless
  // Pending: not found, no more hooks, still in the hierarchy, Refs live.
  EXPECT_EQ(GameObject::Find("parent"), nullptr);
  // The child was never passed to Destroy; Find skips it because its parent is pending.
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  EXPECT_TRUE(parent_ref);
  EXPECT_TRUE(child_ref);
  EXPECT_EQ(parent.transform().childCount(), 1);
  Step();
  // Two Destroy calls still give one OnDisable and one OnDestroy, and the child's recorder gets
  // them through its parent.
  EXPECT_EQ(JournalOf("r"), (Lines{"OnDisable", "OnDestroy"}));
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);
  // On a dead Ref get() quietly gives null, while the arrow throws, so code that may outlive its
  // target tests the Ref first.
  EXPECT_EQ(child_ref.get(), nullptr);
  EXPECT_THROW(child_ref->Note("x"), engine::MissingReference);
}

TEST_F(Objects, DestroyWithADelayWaitsScaledSeconds) {
  auto& o = GameObject::Create("timed");
  Ref<GameObject> ref(o);
  engine::Destroy(o, 0.5f);
  EXPECT_TRUE(RunUntil([&] { return !ref; }, 40));
  // The object can only go in a frame, so the tolerance allows one frame of 1/60 s around 0.5; the
  // 1e-6 absorbs rounding.
  EXPECT_NEAR(engine::Time::time(), 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(Objects, DestroyingAComponentKeepsTheObject) {
  auto& o = GameObject::Create("o");
  auto& r = o.AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  engine::Destroy(r);
  // This request is refused with a log message, so after the step the recorder is gone but the
  // object and its transform remain.
  engine::Destroy(o.transform());
  EXPECT_TRUE(log_.ContainsSubstring("Can't destroy the Transform of 'o'"));
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(o.IsAlive());
}

TEST_F(Objects, FindSeesActiveObjectsByNameOrPath) {
  auto& root = GameObject::Create("Canvas");
  auto& page = GameObject::Create("Page");
  page.transform().SetParent(&root.transform());
  auto& hidden = GameObject::Create("Hidden");
  hidden.SetActive(false);
  hidden.SetTag("Player");
  // Hidden got the same tag first, so finding page below shows that inactive objects are passed
  // over.
  page.SetTag("Player");
  EXPECT_EQ(GameObject::Find("Page"), &page);
  EXPECT_EQ(GameObject::Find("Canvas/Page"), &page);
  EXPECT_EQ(GameObject::Find("/Page"), nullptr);  // not a root
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), &page);
  EXPECT_EQ(engine::FindFirstOfType<engine::Transform>(), nullptr);  // transforms are not listed
  root.AddComponent<Recorder>();
  EXPECT_NE(engine::FindFirstOfType<Recorder>(), nullptr);
}

TEST_F(Objects, SetParentKeepsWorldOrLocalValues) {
  auto& a = GameObject::Create("a");
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetLocalScale({2, 2, 2});
  auto& b = GameObject::Create("b");
  b.transform().SetPosition({12, 0, 0});
  // Keeps the world position: 12 under a parent at 10 with scale 2 becomes local (12 - 10) / 2 =
  // 1.
  b.transform().SetParent(&a.transform(), true);
  EXPECT_EQ(b.transform().position(), engine::Vector3(12, 0, 0));
  EXPECT_EQ(b.transform().localPosition(), engine::Vector3(1, 0, 0));
  auto& c = GameObject::Create("c");
  c.transform().SetLocalPosition({1, 0, 0});
  // Keeps the local values instead: local 1 becomes 10 + 2 * 1 = 12 in the world, the same place
  // as b.
  c.transform().SetParent(&a.transform(), false);
  EXPECT_EQ(c.transform().position(), engine::Vector3(12, 0, 0));
  EXPECT_EQ(c.transform().GetSiblingIndex(), 1);
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(a.transform().GetChild(0), &c.transform());
  // The parent has two children here; an index past the end gives null rather than an exception.
  EXPECT_EQ(a.transform().GetChild(5), nullptr);
  a.transform().SetParent(&c.transform());  // a cycle is refused
  EXPECT_EQ(a.transform().parent(), nullptr);
}

// A component with references inside and outside its template, and events.
class Wired : public engine::Component {
 public:
  // Set to an object of the same template, so a copy must point at its own counterpart.
  Ref<GameObject> inside;
  // Set to an object the template does not contain, so a copy keeps the very same target.
  Ref<GameObject> outside;
  Ref<Wired> peer;
  // Holds one target of each kind, to show that a vector is remapped element by element.
  std::vector<Ref<engine::Transform>> list;
  engine::Event<int> changed;
  int value = 0;
  // A running sum kept per component, so a test can tell which instance an event reached.
  int received = 0;
  void Receive(int v) { received += v; }
};

TEST_F(Objects, InstantiateRemapsReferencesInsideTheTemplate) {
  auto& outside = GameObject::Create("outside");
  // Carried out of the builder so that the copy can be compared with the template's own objects,
  // which live on after BuildTemplate.
  GameObject* tpl_child = nullptr;
  Wired* tpl_wired = nullptr;
  auto& tpl = engine().Instantiation().BuildTemplate([&]() -> GameObject& {
    auto& root = GameObject::Create("Row");
    auto& child = GameObject::Create("Label");
    child.transform().SetParent(&root.transform());
    auto& grandchild = GameObject::Create("Icon");
    grandchild.transform().SetParent(&child.transform());
    grandchild.SetActive(false);
    auto& w = root.AddComponent<Wired>();
    auto& receiver = child.AddComponent<Wired>();
    w.inside = child;
    w.outside = outside;
    w.peer = receiver;
    w.list = {&grandchild.transform(), &outside.transform()};
    // The receiver is part of the template, so this listener has to be remapped like a Ref. The
    // lambda below is a runtime listener and is not copied.
    w.changed.AddPersistentListener(receiver, &Wired::Receive);
    w.changed.AddListener([](int) { Journal().push_back("runtime listener"); });
    w.value = 7;
    tpl_child = &child;
    tpl_wired = &w;
    return root;
  });
  EXPECT_EQ(GameObject::Find("Row"), nullptr);  // templates are outside the scenes

  auto& parent = GameObject::Create("List");
  auto& copy = engine::Instantiate(tpl, &parent.transform());
  auto* w = copy.GetComponent<Wired>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(copy.transform().parent(), &parent.transform());
  EXPECT_EQ(w->value, 7);
  EXPECT_NE(w->inside.get(), tpl_child);
  EXPECT_EQ(w->inside.get(), &copy.transform().GetChild(0)->gameObject());
  EXPECT_EQ(w->outside.get(), &outside);
  EXPECT_EQ(w->peer.get(), copy.transform().GetChild(0)->gameObject().GetComponent<Wired>());
  EXPECT_EQ(&w->list[0]->gameObject(), &copy.transform().GetChild(0)->GetChild(0)->gameObject());
  EXPECT_FALSE(w->list[0]->gameObject().activeSelf());  // the template's own flags
  EXPECT_EQ(w->list[1].get(), &outside.transform());
  EXPECT_EQ(w->changed.GetPersistentEventCount(), 1);
  EXPECT_EQ(w->changed.RuntimeListenerCount(), 0);
  // The 3 must reach the copy's own peer. The template's peer stays at 0, and the empty journal
  // shows that the runtime listener was left behind.
  w->changed.Invoke(3);
  EXPECT_EQ(w->peer->received, 3);
  EXPECT_EQ(tpl_wired->peer->received, 0);
  EXPECT_TRUE(Journal().empty());

  // A template changed at run time passes its current values on.
  tpl_wired->value = 9;
  // This copy gets no parent, so the list below still has just the one child from the first copy.
  EXPECT_EQ(engine::Instantiate(tpl).GetComponent<Wired>()->value, 9);
  EXPECT_EQ(parent.transform().childCount(), 1);
}

TEST_F(Objects, EventsRunPersistentThenRuntimeListenersAndSkipDestroyedTargets) {
  auto& target = GameObject::Create("t").AddComponent<Wired>();
  engine::Event<int> e;
  e.AddPersistentListener(target, &Wired::Receive);
  auto id = e.AddListener([](int v) { Journal().push_back("runtime " + std::to_string(v)); });
  // Invoke catches and logs this exception, so the caller carries on after a listener fails.
  e.AddListener([](int) { throw std::runtime_error("listener failed"); });
  e.Invoke(2);
  EXPECT_EQ(target.received, 2);
  EXPECT_EQ(Journal(), (Lines{"runtime 2"}));
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Error, "Exception in an event listener: listener failed"));
  e.RemoveListener(id);
  // Clears runtime listeners only. The persistent one still counts, which leaves the last Invoke a
  // destroyed target to skip.
  e.RemoveAllListeners();
  EXPECT_EQ(e.GetPersistentEventCount(), 1);
  engine::Destroy(target.gameObject());
  Step();
  e.Invoke(1);  // the destroyed target is skipped
}

TEST_F(Objects, DontDestroyOnLoadKeepsRootsAcrossSingleLoads) {
  // LoadScene takes an index into this list, 0 for A and 1 for B. Each builder makes one marker
  // object that tells which scene is in place.
  engine().Scenes().SetBuildList(
      {{"A", [] { GameObject::Create("fromA"); }}, {"B", [] { GameObject::Create("fromB"); }}});
  engine().Scenes().LoadScene(0, engine::LoadSceneMode::Single);
  Step();
  auto& keeper = GameObject::Create("keeper");
  engine::DontDestroyOnLoad(keeper);
  auto& child = GameObject::Create("child");
  child.transform().SetParent(&keeper.transform());
  // The refused call changes nothing for the child; it survives the next load because it hangs
  // under keeper.
  engine::DontDestroyOnLoad(child);  // only roots
  EXPECT_TRUE(log_.ContainsSubstring("DontDestroyOnLoad only works for root objects"));
  engine().Scenes().LoadScene(1, engine::LoadSceneMode::Single);
  Step();
  EXPECT_EQ(GameObject::Find("fromA"), nullptr);
  EXPECT_NE(GameObject::Find("fromB"), nullptr);
  EXPECT_EQ(GameObject::Find("keeper"), &keeper);
  EXPECT_EQ(GameObject::Find("keeper/child"), &child);
}

class Holder : public engine::Component {
 public:
  Ref<Holder> peer;
};

// A reference to a destroyed object stays none in a copy, even when the
// template has since got an object at the same address.
TEST_F(Objects, ADeadReferenceInATemplateStaysEmptyInItsCopies) {
  auto& gone = GameObject::Create("gone").AddComponent<Holder>();
  // Taken while the component is alive, and later only compared as an address, never read through.
  const void* gone_address = &gone;
  Ref<Holder> dead(gone);
  engine::Destroy(gone.gameObject());
  Step();
  ASSERT_FALSE(dead);
  Holder* reused = nullptr;
  auto& tpl = engine().Instantiation().BuildTemplate([&]() -> GameObject& {
    auto& root = GameObject::Create("Row");
    reused = &root.AddComponent<Holder>();
    // The Ref is already dead, but a live component may now sit at its old address. Remapping by
    // address alone would make the copy's peer point at the copy itself.
    reused->peer = dead;
    return root;
  });
  // The case only arises when the allocator hands out the same block again, so otherwise the test
  // skips instead of passing without having checked it.
  if (static_cast<const void*>(reused) != gone_address)
    GTEST_SKIP() << "the allocator did not reuse the address";
  auto& copy = engine::Instantiate(tpl);
  EXPECT_EQ(copy.GetComponent<Holder>()->peer, nullptr);
}

// A template builder that also puts a copy into a live scene: the copy runs.
TEST_F(Objects, ACopyMadeIntoASceneByATemplateBuilderWakes) {
  auto& list = GameObject::Create("List");
  auto& row = engine().Instantiation().BuildTemplate([]() -> GameObject& {
    auto& r = GameObject::Create("Row");
    r.AddComponent<core_test::Recorder>().label = "row";
    return r;
  });
  // Drops whatever building the template recorded, so that the lines checked below come from the
  // copy.
  core_test::Journal().clear();
  engine().Instantiation().BuildTemplate([&]() -> GameObject& {
    // The parent is in a live scene, so the copy belongs there too and must wake, although a
    // template is still being built around this call.
    engine::Instantiate(row, &list.transform());
    return GameObject::Create("Other");
  });
  Step();
  EXPECT_EQ(core_test::JournalOf("row"),
            (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

}  // namespace
