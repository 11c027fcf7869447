#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::GameObject;
using engine::InputDriver;
using engine::LayoutElement;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::VerticalLayoutGroup;

class LayoutTest : public ui_test::UiFixture {
 protected:
  RectTransform& Row(RectTransform& parent, const std::string& name, float preferred_height) {
    RectTransform& row = MakeRect(name, parent, Rect(0, 0, 50, 10));
    if (preferred_height >= 0)
      row.gameObject().AddComponent<LayoutElement>().preferredHeight = preferred_height;
    return row;
  }
  // A list as the game's screens build it: a masked viewport, content at its
  // top that grows with its rows, rows of 100 units with a button each.
  void BuildList(int rows) {
    viewport_ = &MakeRect("viewport", root(), Rect(0, 200, 600, 500));
    viewport_->gameObject().AddComponent<engine::Image>();
    viewport_->gameObject().AddComponent<engine::RectMask2D>();
    scroll_ = &viewport_->gameObject().AddComponent<engine::ScrollRect>();
    content_ = &MakeRect("content", *viewport_, Rect(0, 0, 0, 0));
    content_->SetAnchors(Vector2(0, 1), Vector2(1, 1));
    content_->SetPivot(Vector2(0.5f, 1));
    content_->SetAnchoredPosition(Vector2(0, 0));
    content_->SetSizeDelta(Vector2(0, 0));
    auto& layout = content_->gameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10;
    content_->gameObject().AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll_->content = content_;
    for (int i = 0; i < rows; ++i) {
      RectTransform& row = Row(*content_, "row " + std::to_string(i), 100);
      row.gameObject().AddComponent<engine::Image>();
      row.gameObject().AddComponent<engine::Button>().onClick.AddListener(
          [this, i] { clicks_.push_back(i); });
    }
  }
  RectTransform& RowAt(int i) { return static_cast<RectTransform&>(*content_->GetChild(i)); }
  float Top(int i) { return RowAt(i).WorldRect().yMax(); }

  RectTransform* viewport_ = nullptr;
  RectTransform* content_ = nullptr;
  engine::ScrollRect* scroll_ = nullptr;
  std::vector<int> clicks_;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenInsideItsPadding) {
  RectTransform& box = MakeRect("box", root(), Rect(100, 100, 400, 1000));
  auto& layout = box.gameObject().AddComponent<VerticalLayoutGroup>();
  layout.padding = {10, 20, 30, 40};  // left, right, top, bottom
  layout.spacing = 5;
  Row(box, "a", 100);
  Row(box, "b", 50);
  RectTransform& hidden = Row(box, "hidden", 70);
  hidden.gameObject().SetActive(false);
  RectTransform& ignored = Row(box, "ignored", 70);
  ignored.gameObject().GetComponent<LayoutElement>()->ignoreLayout = true;
  Row(box, "c", 25);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);

  struct Expect {
    const char* name;
    Rect screen;
  };
  // Top of the box is at 1100; rows go down from 1100 - 30.
  const Expect expected[] = {
      {"a", {110, 970, 370, 100}},
      {"b", {110, 915, 370, 50}},
      {"c", {110, 885, 370, 25}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    Rect r = static_cast<RectTransform&>(*box.Find(e.name)).WorldRect();
    EXPECT_NEAR(r.x, e.screen.x, 1e-3);
    EXPECT_NEAR(r.y, e.screen.y, 1e-3);
    EXPECT_NEAR(r.width, e.screen.width, 1e-3);
    EXPECT_NEAR(r.height, e.screen.height, 1e-3);
  }
  EXPECT_FLOAT_EQ(layout.PreferredHeight(box), 30 + 100 + 5 + 50 + 5 + 25 + 40);

  // Without width control, children keep their width and follow the
  // alignment; force expand shares the spare height out evenly.
  layout.childControlWidth = false;
  layout.childAlignment = engine::TextAnchor::UpperRight;
  layout.childForceExpandHeight = true;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  Rect a = static_cast<RectTransform&>(*box.Find("a")).WorldRect();
  EXPECT_NEAR(a.width, 370, 1e-3);  // its width from the last layout
  const float spare = (1000 - 30 - 40 - 10) - 175;
  EXPECT_NEAR(a.height, 100 + spare / 3, 1e-3);
}

TEST_F(LayoutTest, NewRowsAreLaidOutBeforeTheNextRaycast) {
  BuildList(2);
  // A row added between frames is tappable at its place at once: the event
  // system lays the canvas out before it raycasts.
  RectTransform& added = Row(*content_, "added", 100);
  added.gameObject().AddComponent<engine::Image>();
  added.gameObject().AddComponent<engine::Button>().onClick.AddListener(
      [this] { clicks_.push_back(99); });
  Tap(Vector2(300, 700 - 220 - 50));
  EXPECT_EQ(clicks_, std::vector<int>{99});
  EXPECT_NEAR(content_->rect().height, 320, 1e-3);
}

TEST_F(LayoutTest, WrappedTextGrowsItsRow) {
  RectTransform& box = MakeRect("box", root(), Rect(0, 0, 300, 1000));
  box.gameObject().AddComponent<VerticalLayoutGroup>();
  auto& short_text =
      MakeRect("short", box, Rect(0, 0, 10, 10)).gameObject().AddComponent<engine::Text>();
  short_text.text = "Marrakech";
  short_text.fontSize = 30;
  auto& long_text =
      MakeRect("long", box, Rect(0, 0, 10, 10)).gameObject().AddComponent<engine::Text>();
  long_text.text = "A walk through the old medina, from the square to the gardens and back again";
  long_text.fontSize = 30;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  float one_line = short_text.rectTransform().rect().height;
  float wrapped = long_text.rectTransform().rect().height;
  EXPECT_GT(one_line, 25);
  EXPECT_LT(one_line, 45);
  EXPECT_GT(wrapped, 3 * one_line);
  EXPECT_FLOAT_EQ(long_text.rectTransform().rect().width, 300);
}

TEST_F(LayoutTest, DraggingTheListScrollsItWithoutClickingARow) {
  BuildList(10);  // 10 rows: 1090 units of content in a 500-unit view
  Step();
  const float top0 = Top(0);
  EXPECT_NEAR(top0, 700, 1e-3);
  scroll_->inertia = false;
  Drag(Vector2(300, 400), Vector2(300, 700), 6);
  EXPECT_TRUE(clicks_.empty());
  // The content stays under the finger, from where it was pressed.
  EXPECT_NEAR(Top(0), 700 + 300, 1e-2);
  // Dragging further than the content allows stops at its end.
  Drag(Vector2(300, 300), Vector2(300, 1500), 6);
  EXPECT_NEAR(RowAt(9).WorldRect().yMin(), 200, 1e-2);
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0, 1e-4);
  Drag(Vector2(300, 650), Vector2(300, 0), 6);
  EXPECT_NEAR(Top(0), 700, 1e-2);
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1, 1e-4);
  EXPECT_TRUE(clicks_.empty());
  // A tap is still a tap.
  Tap(Vector2(300, 650));
  EXPECT_EQ(clicks_, std::vector<int>{0});
}

TEST_F(LayoutTest, InertiaGlidesOnAndSlowsDown) {
  BuildList(30);
  Step();
  Drag(Vector2(300, 250), Vector2(300, 550), 5);
  const float released = Top(0);
  Step();
  const float first = Top(0) - released;
  Step(10);
  const float later = Top(0);
  Step();
  const float tenth = Top(0) - later;
  EXPECT_GT(first, 0);
  EXPECT_GT(tenth, 0);
  EXPECT_LT(tenth, first);
  Step(600);
  EXPECT_EQ(scroll_->velocity(), Vector2(0, 0));
}

TEST_F(LayoutTest, ScrollChildIntoViewShowsARowBelowTheFold) {
  BuildList(20);
  Step();
  RectTransform& row = RowAt(12);
  EXPECT_LT(row.WorldRect().yMax(), 200);  // below the viewport
  for (const auto& hit : events_->RaycastAll(row.WorldRect().center()))
    EXPECT_NE(hit.gameObject->name(), "row 12");  // masked while outside the viewport
  ASSERT_TRUE(scroll_->ScrollChildIntoView(row));
  Rect r = row.WorldRect();
  EXPECT_NEAR(r.yMin(), 200, 1e-2);  // brought up just enough
  auto hits = events_->RaycastAll(r.center());
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->name(), "row 12");
  Tap(r.center());
  EXPECT_EQ(clicks_, std::vector<int>{12});
  // A row above the view is brought down to the top.
  ASSERT_TRUE(scroll_->ScrollChildIntoView(RowAt(0)));
  EXPECT_NEAR(Top(0), 700, 1e-2);
  EXPECT_FALSE(scroll_->ScrollChildIntoView(*viewport_));  // not in the content
}

TEST_F(LayoutTest, ARebuiltListIsLaidOutWithoutTheRowsBeingDestroyed) {
  BuildList(20);
  Step();
  scroll_->SetVerticalNormalizedPosition(0);  // scrolled to the end
  GameObject& row_template = engine().Instantiation().BuildTemplate([]() -> GameObject& {
    GameObject& row = GameObject::CreateWith<RectTransform>("new row");
    row.AddComponent<LayoutElement>().preferredHeight = 100;
    row.AddComponent<engine::Image>();
    return row;
  });
  // As the game rebuilds a list: destroy every row, copy the template anew.
  for (int i = 0; i < content_->childCount(); ++i)
    engine::Destroy(content_->GetChild(i)->gameObject());
  for (int i = 0; i < 3; ++i) engine::Instantiate(row_template, content_);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content_);
  // Rows being destroyed take no room, even in the frame of their Destroy.
  EXPECT_NEAR(content_->rect().height, 320, 1e-3);
  Step();
  ASSERT_EQ(content_->childCount(), 3);
  // The shorter list is clamped back to the top.
  EXPECT_NEAR(Top(0), 700, 1e-2);
  EXPECT_NEAR(RowAt(2).WorldRect().yMin(), 700 - 320, 1e-2);
}

TEST_F(LayoutTest, MouseWheelScrollsByItsSensitivity) {
  BuildList(10);
  Step();
  InputDriver::MoveMouse(Vector2(300, 400));
  InputDriver::ScrollMouse(Vector2(0, -2));
  Step();
  EXPECT_NEAR(Top(0), 700 + 2 * scroll_->scrollSensitivity, 1e-2);
}

}  // namespace
