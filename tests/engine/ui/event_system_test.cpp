/*
 * Feeds simulated fingers and a mouse into a small canvas tree and checks which UI objects react.
 * Pointer input is queued through InputDriver, a Step then runs the frame that handles it, and the
 * checks follow; Tap does a whole press and release in one call. Buttons made by the fixture
 * report into a shared list of names, so a test can compare both who was clicked and in what
 * order. The toggle, slider and dropdown tests collect reported values in local vectors instead,
 * and the raycast tests ask the event system for hits directly, with no input at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::GameObject;
using engine::InputDriver;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Adds click recording to the shared UI fixture. GoogleTest builds a new fixture object for each
// test, so the record starts empty every time.
class EventSystemTest : public ui_test::UiFixture {
 protected:
  // The image comes first because it is the graphic that raycasts hit; the button then sits on the
  // same object. The listener copies the name, since the parameter is a reference that may be gone
  // by the time a click arrives, and reaches the record through the fixture pointer.
  Button& MakeButton(const std::string& name, RectTransform& parent, Rect rect) {
    auto& image = MakeImage(name, parent, rect);
    auto& button = image.gameObject().AddComponent<Button>();
    button.onClick.AddListener([this, name] { clicks_.push_back(name); });
    return button;
  }
  // Names of clicked buttons, oldest first. Tests with several phases clear it between them, or
  // else compare the accumulated list.
  std::vector<std::string> clicks_;
};

using Clicks = std::vector<std::string>;

// A click needs the press and the release on the same button. Button A covers x 100 to 300 and y
// 100 to 200, with the lower and left edges counted as inside and the upper and right edges as
// outside, so (100, 100) clicks and (300, 200) does not.
TEST_F(EventSystemTest, ClickFiresOnReleaseOverThePressedButton) {
  MakeButton("A", root(), Rect(100, 100, 200, 100));
  MakeButton("B", root(), Rect(100, 300, 200, 100));
  struct Case {
    const char* name;
    Vector2 press, release;
    Clicks expected;
  };
  const Case cases[] = {
      {"press and release on A", {150, 150}, {160, 160}, {"A"}},
      {"press on A, release on B", {150, 150}, {150, 350}, {}},
      {"press on A, release outside", {150, 150}, {900, 900}, {}},
      {"press outside, release on A", {900, 900}, {150, 150}, {}},
      {"edges: lower-left inside", {100, 100}, {100, 100}, {"A"}},
      {"edges: upper-right outside", {300, 200}, {300, 200}, {}},
  };
  // All rows share the same two buttons and finger 0, so each row must end with the finger
  // released and start with an empty record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks_.clear();
    InputDriver::PressFinger(0, c.press);
    Step();
    EXPECT_TRUE(clicks_.empty()) << "no click on the press";
    // The move and the release are queued for the same frame. The click must therefore be judged
    // at the final position: a release at (150, 350) lies over B and must not count for A, where
    // the finger went down.
    InputDriver::MoveFinger(0, c.release);
    InputDriver::ReleaseFinger(0);
    Step();
    EXPECT_EQ(clicks_, c.expected);
  }
}

TEST_F(EventSystemTest, MouseClicksLikeAFingerAndFingersAreIndependent) {
  MakeButton("A", root(), Rect(0, 0, 100, 100));
  MakeButton("B", root(), Rect(200, 0, 100, 100));
  // The mouse is released without a move, so the release is judged where the button went down.
  InputDriver::PressMouse(0, Vector2(50, 50));
  Step();
  InputDriver::ReleaseMouse(0);
  Step();
  EXPECT_EQ(clicks_, Clicks{"A"});
  // Two fingers at once, each clicking its own button.
  clicks_.clear();
  InputDriver::PressFinger(0, Vector2(50, 50));
  InputDriver::PressFinger(1, Vector2(250, 50));
  Step();
  // The fingers lift in the reverse order of their presses, with a Step between them, so the
  // record must read B then A. A single shared pressed object would lose one of the two clicks.
  InputDriver::ReleaseFinger(1);
  Step();
  InputDriver::ReleaseFinger(0);
  Step();
  EXPECT_EQ(clicks_, (Clicks{"B", "A"}));
}

TEST_F(EventSystemTest, CanvasGroupsDecideWhatThePointerReaches) {
  // A full-screen page over a button: how its group is set decides whether
  // the button below gets the tap.
  Button& below = MakeButton("below", root(), Rect(100, 100, 200, 200));
  RectTransform& page = MakeRect("page", root(), Rect(0, 0, 1080, 1920));
  auto& group = page.gameObject().AddComponent<CanvasGroup>();
  Button& on_page = MakeButton("on page", page, Rect(500, 500, 100, 100));
  // The page's own graphic covers the whole screen and is what stops taps meant for the button
  // below. It is half transparent, which does not matter for hits. The button on the page is a
  // child of this object and still lies in front of it.
  page.gameObject().AddComponent<engine::Image>().color = engine::Color(0, 0, 0, 0.5f);
  struct Case {
    const char* name;
    bool blocks, interactable;
    Clicks tap_below, tap_on_page;
  };
  // Each row gives the two flags, then the clicks expected at (150, 150) and at (550, 550). With
  // blocksRaycasts clear the page's own button is passed over too, which is why the second tap
  // then lands on "below".
  const Case cases[] = {
      {"shown page catches everything", true, true, {}, {"on page"}},
      {"page that lets touches through", false, true, {"below"}, {"below"}},
      {"non-interactable page still catches but does nothing", true, false, {}, {}},
      {"hidden page (both flags clear)", false, false, {"below"}, {"below"}},
  };
  // The button on the page sits over empty canvas, so a pass-through tap on
  // it reaches nothing; place "below" under it as well for that case.
  below.gameObject().SetActive(true);
  // Each round moves the lower button under the page's button for the second tap and puts it back
  // afterwards, because the next row's first tap expects it at its old place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    group.blocksRaycasts = c.blocks;
    group.interactable = c.interactable;
    clicks_.clear();
    Tap(Vector2(150, 150));
    EXPECT_EQ(clicks_, c.tap_below);
    clicks_.clear();
    static_cast<RectTransform&>(below.transform()).SetAnchoredPosition(Vector2(500, 500));
    Tap(Vector2(550, 550));
    EXPECT_EQ(clicks_, c.tap_on_page);
    static_cast<RectTransform&>(below.transform()).SetAnchoredPosition(Vector2(100, 100));
  }
  // Nested groups combine: an interactable inner group cannot undo an outer
  // non-interactable one, unless it ignores its parents.
  group.blocksRaycasts = true;
  // The loop leaves both flags clear, so blocking was switched on again above; otherwise the final
  // tap would pass through the page. Interaction stays off on the outer group, so the click at the
  // end can only come from the inner group ignoring it.
  group.interactable = false;
  auto& inner = on_page.gameObject().AddComponent<CanvasGroup>();
  EXPECT_FALSE(on_page.IsInteractable());
  inner.ignoreParentGroups = true;
  EXPECT_TRUE(on_page.IsInteractable());
  clicks_.clear();
  Tap(Vector2(550, 550));
  EXPECT_EQ(clicks_, Clicks{"on page"});
}

// Both buttons cover the same square, and the one created later is in front. Being
// non-interactable stops its click but not its hit, so nothing falls through to the button behind;
// only clearing raycastTarget takes it out of the pointer's way.
TEST_F(EventSystemTest, NonInteractableButtonSwallowsTheTap) {
  MakeButton("below", root(), Rect(0, 0, 300, 300));
  Button& top = MakeButton("top", root(), Rect(0, 0, 300, 300));
  top.interactable = false;
  Tap(Vector2(10, 10));
  EXPECT_TRUE(clicks_.empty());
  top.interactable = true;
  Tap(Vector2(10, 10));
  EXPECT_EQ(clicks_, Clicks{"top"});
  // With the graphic no raycast target, the tap goes through.
  clicks_.clear();
  top.GetComponent<engine::Image>()->raycastTarget = false;
  Tap(Vector2(10, 10));
  EXPECT_EQ(clicks_, Clicks{"below"});
}

// Hits are ordered by canvas sorting order first (10, then the root canvas, then -5), and inside a
// canvas by drawing order, last drawn first. At (60, 60) all four images overlap; at (20, 20) the
// overlay, which starts at 50, drops out.
TEST_F(EventSystemTest, RaycastAllListsHitsTopmostFirstAcrossCanvases) {
  MakeImage("back", root(), Rect(0, 0, 500, 500));
  RectTransform& panel = MakeRect("panel", root(), Rect(0, 0, 500, 500));
  MakeImage("front", panel, Rect(0, 0, 100, 100));
  auto& top_canvas = MakeCanvas("Overlay", 10);
  MakeImage("overlay", top_canvas.rectTransform(), Rect(50, 50, 100, 100));
  auto& low_canvas = MakeCanvas("Under", -5);
  MakeImage("under", low_canvas.rectTransform(), Rect(0, 0, 1080, 1920));

  auto names = [&](Vector2 p) {
    std::vector<std::string> out;
    for (const auto& hit : events_->RaycastAll(p)) out.push_back(hit.gameObject->name());
    return out;
  };
  EXPECT_EQ(names(Vector2(60, 60)),
            (std::vector<std::string>{"overlay", "front", "back", "under"}));
  EXPECT_EQ(names(Vector2(20, 20)), (std::vector<std::string>{"front", "back", "under"}));
  // Deactivating the parent must hide its child "front" from raycasts as well.
  panel.gameObject().SetActive(false);
  EXPECT_EQ(names(Vector2(20, 20)), (std::vector<std::string>{"back", "under"}));
  low_canvas.SetEnabled(false);
  // The point (700, 700) was covered only by "under", as "back" ends at 500, so disabling that one
  // canvas leaves no hits.
  EXPECT_EQ(names(Vector2(700, 700)), (std::vector<std::string>{}));
}

// If the nested canvas's order of 50 counted, its image would come first. Instead the later
// sibling wins by tree order, and the nested hit names the root canvas as its canvas.
TEST_F(EventSystemTest, NestedCanvasesBelongToTheirRootAndPlainTransformsAreLeftOut) {
  RectTransform& inner_root = MakeRect("inner", root(), Rect(0, 0, 400, 400));
  inner_root.gameObject().AddComponent<engine::Canvas>().SetSortingOrder(
      50);  // nested: no own order
  MakeImage("in nested", inner_root, Rect(0, 0, 100, 100));
  MakeImage("later sibling", root(), Rect(0, 0, 100, 100));
  auto hits = events_->RaycastAll(Vector2(50, 50));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name(), "later sibling");
  EXPECT_EQ(hits[1].canvas, canvas_);

  // A graphic on a plain Transform has no rectangle to test, so adding it logs a warning and the
  // hit count stays at two.
  GameObject& plain = GameObject::Create("plain");
  plain.transform().SetParent(&root(), false);
  plain.AddComponent<engine::Image>();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "'plain' has a graphic (Image) but no RectTransform "
                            "(GameObject::CreateWith<RectTransform>); it is not drawn"));
  EXPECT_EQ(events_->RaycastAll(Vector2(50, 50)).size(), 2u);
}

TEST_F(EventSystemTest, CurrentIsTheLastEnabledEventSystem) {
  EXPECT_EQ(engine::EventSystem::current(), events_);
  auto& second = GameObject::Create("second").AddComponent<engine::EventSystem>();
  EXPECT_EQ(engine::EventSystem::current(), &second);
  // Only the current one turns pointers into events: one click, not two.
  MakeButton("A", root(), Rect(0, 0, 100, 100));
  Tap(Vector2(50, 50));
  EXPECT_EQ(clicks_, Clicks{"A"});
  // Deactivating the newer system hands the role back to the fixture's own, which must then
  // deliver taps again.
  second.gameObject().SetActive(false);
  EXPECT_EQ(engine::EventSystem::current(), events_);
  Tap(Vector2(50, 50));
  EXPECT_EQ(clicks_, (Clicks{"A", "A"}));
}

// Finger ids start at 0, and -1 stands for the mouse, as does a call without an argument. An id
// with no finger down answers false instead of failing.
TEST_F(EventSystemTest, IsPointerOverGameObjectPerPointer) {
  MakeImage("panel", root(), Rect(0, 0, 200, 200));
  InputDriver::PressFinger(0, Vector2(100, 100));
  InputDriver::PressFinger(1, Vector2(600, 600));
  InputDriver::MoveMouse(Vector2(150, 150));
  Step();
  EXPECT_TRUE(events_->IsPointerOverGameObject(0));
  EXPECT_FALSE(events_->IsPointerOverGameObject(1));
  EXPECT_FALSE(events_->IsPointerOverGameObject(2));  // no such finger
  EXPECT_TRUE(events_->IsPointerOverGameObject());    // the mouse
  InputDriver::MoveMouse(Vector2(500, 150));
  Step();
  EXPECT_FALSE(events_->IsPointerOverGameObject(-1));
}

// The row spans y 250 to 350 while the mask ends at 300. A tap at 275 is inside both; one at 325
// is on the row but outside the mask, so it must miss.
TEST_F(EventSystemTest, MaskClipsTheChildrenForThePointer) {
  RectTransform& viewport = MakeRect("viewport", root(), Rect(0, 0, 300, 300));
  viewport.gameObject().AddComponent<engine::RectMask2D>();
  MakeButton("row", viewport, Rect(0, 250, 300, 100));  // its top 50 units stick out
  Tap(Vector2(100, 275));
  EXPECT_EQ(clicks_, Clicks{"row"});
  clicks_.clear();
  Tap(Vector2(100, 325));
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(EventSystemTest, ListenersAreThoseRegisteredWhenTheEventRuns) {
  Button& button = MakeButton("A", root(), Rect(0, 0, 100, 100));
  int late = 0;
  // Every click adds one more inner listener. The first tap adds one that does not run yet; the
  // second runs that one, making the count 1, and adds another that again has to wait.
  button.onClick.AddListener([&] {
    // Added while running: not part of this click.
    button.onClick.AddListener([&] { ++late; });
  });
  Tap(Vector2(50, 50));
  EXPECT_EQ(late, 0);
  Tap(Vector2(50, 50));
  EXPECT_EQ(late, 1);
}

TEST_F(EventSystemTest, ToggleFlipsOnTapAndNotifiesOnChangeFromCode) {
  auto& image = MakeImage("toggle", root(), Rect(0, 0, 100, 100));
  auto& toggle = image.gameObject().AddComponent<engine::Toggle>();
  auto& check =
      MakeImage("check", static_cast<RectTransform&>(image.transform()), Rect(10, 10, 80, 80));
  toggle.graphic = &check;
  // Only real changes that are allowed to notify end up here: the tap turns it off, SetIsOn(true)
  // turns it on, and the repeated false and the silent set add nothing.
  std::vector<bool> seen;
  toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Step();
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  Tap(Vector2(50, 50));
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(check.enabled());
  toggle.SetIsOn(false);  // no change, no call
  toggle.SetIsOn(true);
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  // The silent set left the toggle off, so a tap that got through would show as on.
  toggle.interactable = false;
  Tap(Vector2(50, 50));
  EXPECT_FALSE(toggle.isOn());
}

// The track runs from x 100 to 500, so a finger at 200 gives (200 - 100) / 400 = 0.25 and one at
// 400 gives 0.75. At 900 the ratio would be 2, which is clamped to 1.
TEST_F(EventSystemTest, SliderFollowsTheFingerAndClampsValuesFromCode) {
  auto& image = MakeImage("slider", root(), Rect(100, 100, 400, 50));
  auto& slider = image.gameObject().AddComponent<engine::Slider>();
  RectTransform& fill =
      MakeRect("fill", static_cast<RectTransform&>(image.transform()), Rect(0, 0, 0, 0));
  slider.fillRect = &fill;
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  Step();
  InputDriver::PressFinger(0, Vector2(200, 120));  // a quarter along
  Step();
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  InputDriver::MoveFinger(0, Vector2(400, 120));
  Step();
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  InputDriver::MoveFinger(0, Vector2(900, 120));  // beyond the end
  InputDriver::ReleaseFinger(0);
  Step();
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  EXPECT_NEAR(fill.WorldRect().width, 400, 1e-3);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));

  seen.clear();
  // Raising the maximum keeps the current value of 1, so neither this nor the whole-number switch
  // adds a call. Then 3.6 rounds to 4, and the fill is 4 / 10 of 400, or 160 wide.
  slider.SetMaxValue(10);
  slider.SetWholeNumbers(true);
  slider.SetValue(3.6f);
  EXPECT_FLOAT_EQ(slider.value(), 4);
  EXPECT_NEAR(fill.WorldRect().width, 160, 1e-3);
  slider.SetValue(-3);
  EXPECT_FLOAT_EQ(slider.value(), 0);
  slider.SetValueWithoutNotify(5);
  EXPECT_EQ(seen, (std::vector<float>{4, 0}));
}

TEST_F(EventSystemTest, DropdownOpensAListAndATapChoosesAnOption) {
  auto& image = MakeImage("country", root(), Rect(100, 1000, 300, 80));
  auto& dropdown = image.gameObject().AddComponent<engine::Dropdown>();
  RectTransform& caption_rect =
      MakeRect("label", static_cast<RectTransform&>(image.transform()), Rect(0, 0, 300, 80));
  auto& caption = caption_rect.gameObject().AddComponent<engine::Text>();
  caption.fontSize = 30;
  dropdown.captionText = &caption;
  dropdown.AddOptions({"+212", "+33", "+1"});
  std::vector<int> seen;
  dropdown.onValueChanged.AddListener([&](int v) { seen.push_back(v); });
  Step();
  EXPECT_EQ(caption.text, "+212");
  EXPECT_EQ(dropdown.selectedText(), "+212");

  Tap(Vector2(200, 1040));
  ASSERT_TRUE(dropdown.isExpanded());
  // List items are named by their zero-based index and their text, so this is the third option.
  GameObject* item = GameObject::Find("Dropdown List/Item 2: +1");
  ASSERT_NE(item, nullptr);
  // The rows hang below the control, one control-height each.
  engine::Rect r = static_cast<RectTransform&>(item->transform()).WorldRect();
  // Three rows of 80 hang from the control's lower edge at 1000, so the last row starts at 1000 -
  // 240 = 760.
  EXPECT_NEAR(r.y, 1000 - 3 * 80, 1e-3);
  Tap(r.center());
  EXPECT_FALSE(dropdown.isExpanded());
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_EQ(caption.text, "+1");
  EXPECT_EQ(seen, std::vector<int>{2});
  // The dropdown counts as closed at once, but the list object is only looked for after another
  // frame has passed.
  Step();
  EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);

  // A tap outside the open list closes it without a change.
  Tap(Vector2(200, 1040));
  ASSERT_TRUE(dropdown.isExpanded());
  Tap(Vector2(900, 100));
  EXPECT_FALSE(dropdown.isExpanded());
  EXPECT_EQ(dropdown.value(), 2);
  dropdown.SetValue(7);  // clamped to the last option: no change
  EXPECT_EQ(seen, std::vector<int>{2});
  dropdown.SetValue(0);
  EXPECT_EQ(caption.text, "+212");
}

// A persistent listener is copied along with the button and points at the copy's own Target, so
// the copy counts the hit and the original stays at 0. A lambda added at run time is not copied.
TEST_F(EventSystemTest, CopiedButtonsKeepPersistentListenersOnly) {
  struct Target : engine::Component {
    int hits = 0;
    void Hit() { ++hits; }
  };
  Button& button = MakeButton("A", root(), Rect(0, 0, 100, 100));
  auto& target = button.gameObject().AddComponent<Target>();
  button.onClick.AddPersistentListener(target, &Target::Hit);
  GameObject& copy = engine::Instantiate(button.gameObject(), &root());
  // The copy is moved away from the original so that the tap can reach only one of them.
  static_cast<RectTransform&>(copy.transform()).SetAnchoredPosition(Vector2(500, 0));
  Tap(Vector2(550, 50));
  EXPECT_TRUE(clicks_.empty());  // the run-time listener stayed with the original
  EXPECT_EQ(copy.GetComponent<Target>()->hits, 1);
  EXPECT_EQ(target.hits, 0);
}

}  // namespace
