#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

class Holder : public engine::Component {
 public:
  Ref<Holder> peer;
};

class ReviewObjects : public testing_support::GameFixture {};

// A reference to a destroyed object stays none in a copy, even when the
// template has since got an object at the same address.
TEST_F(ReviewObjects, ADeadReferenceInATemplateStaysEmptyInItsCopies) {
  auto& gone = GameObject::Create("gone").AddComponent<Holder>();
  const void* gone_address = &gone;
  Ref<Holder> dead(gone);
  engine::Destroy(gone.gameObject());
  Step();
  ASSERT_FALSE(dead);
  Holder* reused = nullptr;
  auto& tpl = engine().Instantiation().BuildTemplate([&]() -> GameObject& {
    auto& root = GameObject::Create("Row");
    reused = &root.AddComponent<Holder>();
    reused->peer = dead;
    return root;
  });
  if (static_cast<const void*>(reused) != gone_address)
    GTEST_SKIP() << "the allocator did not reuse the address";
  auto& copy = engine::Instantiate(tpl);
  EXPECT_EQ(copy.GetComponent<Holder>()->peer, nullptr);
}

// A template builder that also puts a copy into a live scene: the copy runs.
TEST_F(ReviewObjects, ACopyMadeIntoASceneByATemplateBuilderWakes) {
  auto& list = GameObject::Create("List");
  auto& row = engine().Instantiation().BuildTemplate([]() -> GameObject& {
    auto& r = GameObject::Create("Row");
    r.AddComponent<core_test::Recorder>().label = "row";
    return r;
  });
  core_test::Journal().clear();
  engine().Instantiation().BuildTemplate([&]() -> GameObject& {
    engine::Instantiate(row, &list.transform());
    return GameObject::Create("Other");
  });
  Step();
  EXPECT_EQ(core_test::JournalOf("row"),
            (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

}  // namespace
