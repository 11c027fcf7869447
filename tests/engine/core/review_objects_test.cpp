#include <gtest/gtest.h>

#include "engine/core/engine.h"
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
  auto& tpl = engine().BuildTemplate([&]() -> GameObject& {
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

}  // namespace
