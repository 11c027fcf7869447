/*
 * Steps the engine frame by frame and checks what a label shows, how often the finish event fires
 * and how a press removes an overlay. The typing tests build a label with its typewriter, count
 * finishes through a listener and move time on only with Step, so the expected texts follow from
 * frame counts. Cutting text into characters is checked from a table, with no scene objects.
 */
#include "game/shell/typewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_driver.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/shell/dialog_on_click.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::GameObject;
using game::Typewriter;

class Typing : public testing_support::GameFixture {
 protected:
  // A typewriter on a label object; built inactive so its fields are set
  // before it wakes, as a scene would.
  Typewriter& Make(const std::string& text, bool startOnLoad = true) {
    auto& object = GameObject::CreateWith<engine::RectTransform>("Label");
    object.SetActive(false);
    label_ = &object.AddComponent<engine::Text>();
    auto& typewriter = object.AddComponent<Typewriter>();
    typewriter.fullText = text;
    typewriter.startOnLoad = startOnLoad;
    typewriter.onTypewriterFinished.AddListener([this] { ++finished_; });
    object.SetActive(true);
    return typewriter;
  }
  // The label after each of `frames` steps, with consecutive repeats merged.
  std::vector<std::string> Shown(int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
      Step();
      if (out.empty() || out.back() != label_->text) out.push_back(label_->text);
    }
    return out;
  }

  engine::Text* label_ = nullptr;
  int finished_ = 0;
};

TEST_F(Typing, TypesOneCharacterPerPauseAndFinishesOnce) {
  auto& typewriter = Make("héllo 👋");
  // At 0.1 s, or 6 frames, a character, the label grows on frames 1, 7, 13 and so on up to 37. The
  // last pause ends on frame 43, which is the last one Shown steps.
  typewriter.typeSpeed = 0.1f;
  // 7 characters: one every 6 frames, the finish after the last pause.
  std::vector<std::string> shown = Shown(7 * 6 + 1);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"h", "hé", "hél", "héll", "héllo", "héllo ", "héllo 👋"}));
  EXPECT_EQ(finished_, 1);
  EXPECT_FALSE(typewriter.typewriterCoroutine);
  Step(30);
  EXPECT_EQ(finished_, 1);
}

TEST_F(Typing, FinishesAfterTheLastCharactersPause) {
  Make("abc");  // 0.05 s a character: done 0.15 s after Start
  // At 3 frames a character the letters come on steps 1, 4 and 7, so step 9 is still inside the
  // pause after "c" and step 10 ends it.
  Step(9);
  EXPECT_EQ(label_->text, "abc");
  EXPECT_EQ(finished_, 0);
  Step(1);
  EXPECT_EQ(finished_, 1);
}

TEST_F(Typing, StartingAgainRestartsFromAnEmptyLabel) {
  auto& typewriter = Make("first text");
  // Steps 1, 4, 7, 10 and 13 each type a character, so the restart interrupts a run in progress.
  Step(13);
  ASSERT_EQ(label_->text, "first");
  typewriter.SetTextAndStart("second");
  // Read without a Step in between: the first character is typed within the call itself.
  EXPECT_EQ(label_->text, "s");
  Step(40);
  EXPECT_EQ(label_->text, "second");
  EXPECT_EQ(finished_, 1);  // the interrupted run never finishes
}

TEST_F(Typing, WaitsForACallWhenNotStartingOnLoad) {
  auto& typewriter = Make("abc", false);
  label_->text = "placeholder";
  Step(20);
  EXPECT_EQ(label_->text, "placeholder");
  typewriter.StartTyping();
  Step(20);
  EXPECT_EQ(label_->text, "abc");
  EXPECT_EQ(finished_, 1);
}

TEST(TypewriterCharacters, CountsCodePointsNotBytes) {
  struct Case {
    const char* text;
    std::vector<std::string> characters;
  };
  // Bytes that form no whole code point come out one by one. The last two literals are split
  // because a hex escape takes every hex digit after it, "b" and "c" included.
  const std::vector<Case> cases = {
      {"", {}},
      {"ab", {"a", "b"}},
      {"é€", {"é", "€"}},
      {"a👋b", {"a", "👋", "b"}},
      {"مرحبا", {"م", "ر", "ح", "ب", "ا"}},
      {"a\xC3", {"a", "\xC3"}},  // cut short
      {"\xFF"
       "b",
       {"\xFF", "b"}},  // not a lead byte
      {"\xE2\x82"
       "c",
       {"\xE2", "\x82", "c"}},  // broken sequence
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> got;
    for (auto piece : Typewriter::Characters(c.text)) got.emplace_back(piece);
    EXPECT_EQ(got, c.characters);
  }
}

class TapToDismiss : public testing_support::GameFixture {};

TEST_F(TapToDismiss, FirstPressRaisesTheEventAndRemovesTheOverlay) {
  struct Case {
    const char* what;
    std::function<void()> press;
  };
  const std::vector<Case> cases = {
      {"tap",
       [] {
         engine::InputDriver::Tap({500, 500});
       }},
      {"key", [] { engine::InputDriver::TapKey(engine::KeyCode::Space); }},
      {"mouse",
       [] {
         engine::InputDriver::PressMouse(0, {10, 10});
         engine::InputDriver::ReleaseMouse(0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int started = 0, tapped = 0;
    auto& overlay = GameObject::Create("Overlay").AddComponent<game::DialogOnClick>();
    overlay.onStart.AddListener([&] { ++started; });
    overlay.Cevent.AddListener([&] { ++tapped; });
    // The press destroys the overlay, so a Ref is kept to ask about the object afterwards; the
    // plain reference would dangle.
    engine::Ref<GameObject> object(overlay.gameObject());
    Step(3);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(tapped, 0);
    c.press();
    Step(3);
    EXPECT_EQ(tapped, 1);
    EXPECT_FALSE(object);
    engine::InputDriver::Clear();
  }
}

}  // namespace
