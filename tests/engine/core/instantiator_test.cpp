/*
 * Copies an object that carries a component with both plain fields and NotCopied members, then
 * compares the two components. Plain fields come across with their values, a reference into the
 * copied hierarchy points at the copy's own child, and wrapped members start afresh. Afterwards
 * the copy is changed to show that the original keeps its own state.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/not_copied.h"
#include "engine/core/transform.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

class Instantiation : public testing_support::GameFixture {};

// Fields a copy takes, and run-time state it must not, with the compiler's
// own copy constructor.
class Player : public engine::Component {
 public:
  int volume = 3;
  std::string track = "intro";
  Ref<GameObject> speaker;
  std::vector<int> playlist;

  struct Position {
    // These initialisers are what a copy must come back to, so -1 tells a freshly made Position
    // from one that was only zeroed.
    double seconds = 0;
    int loops = -1;
  };
  // The bool and the pointer have no initialiser here, so the wrapper itself has to start them as
  // false and null.
  engine::NotCopied<bool> playing;
  engine::NotCopied<Position> position;
  engine::NotCopied<std::vector<int>> history;
  engine::NotCopied<GameObject*> listener;
};
// Copying relies on the implicit copy constructor, so a wrapper that deleted its own would make
// the whole component impossible to copy.
static_assert(std::is_copy_constructible_v<Player>);

TEST_F(Instantiation, ACopyTakesTheFieldsButNotTheWrappedMembers) {
  auto& object = GameObject::Create("Radio");
  auto& speaker = GameObject::Create("Speaker");
  // Being a child puts the speaker inside the hierarchy that is copied, which is why the reference
  // can be redirected to the copy's child.
  speaker.transform().SetParent(&object.transform());
  auto& original = object.AddComponent<Player>();
  original.volume = 8;
  original.track = "finale";
  original.speaker = speaker;
  original.playlist = {1, 2, 3};
  original.playing = true;
  original.position->seconds = 12.5;
  original.position->loops = 2;
  original.history->push_back(7);
  original.listener = &speaker;

  auto& copy = *engine::Instantiate(object).GetComponent<Player>();
  EXPECT_EQ(copy.volume, 8);
  EXPECT_EQ(copy.track, "finale");
  EXPECT_EQ(copy.speaker.get(), &copy.transform().GetChild(0)->gameObject());
  EXPECT_EQ(copy.playlist, (std::vector<int>{1, 2, 3}));
  // The wrapped members start as in a newly made component.
  EXPECT_FALSE(copy.playing);
  EXPECT_EQ(copy.position->seconds, 0);
  EXPECT_EQ(copy.position->loops, -1);
  EXPECT_TRUE(copy.history->empty());
  // The wrapper is dereferenced to get at the raw pointer, which must not go on pointing at the
  // original's speaker.
  EXPECT_EQ(*copy.listener, nullptr);

  // Each keeps its own from then on.
  copy.history->push_back(1);
  copy.playing = true;
  EXPECT_TRUE(original.playing);
  EXPECT_EQ(original.position->seconds, 12.5);
  EXPECT_EQ(*original.history, (std::vector<int>{7}));
  EXPECT_EQ(original.listener->name(), "Speaker");
}

}  // namespace
