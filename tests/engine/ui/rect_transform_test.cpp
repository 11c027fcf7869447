/*
 * Checks how a RectTransform turns its anchors, pivot, size delta and anchored position into a
 * rect, both locally and on the screen. The tests build elements under the fixture's canvas,
 * change them through the setters and compare rect() and WorldRect() with figures worked out by
 * hand. Most rely on the canvas scale being 1, so that canvas units equal pixels; the canvas test
 * changes the resolution and the scale itself.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

class RectTransformTest : public ui_test::UiFixture {};

// The tolerance absorbs float rounding in the anchor and scale arithmetic. The checks don't stop
// the test, so one failure still shows how the other three fields compare.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.width, expected.width, 1e-3);
  EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
  // The parent covers screen pixels (100, 100) to (500, 300).
  RectTransform& parent = MakeRect("parent", root(), Rect(100, 100, 400, 200));
  // Size is the anchor span plus size_delta, and the pivot lands at its place within that span
  // plus position. For the right half: the anchors span x 300 to 500 and y 100 to 300, so the size
  // is 200 by 200. The pivot sits at (500, 300) + (-10, 0) = (490, 300), which puts the lower-left
  // corner at (290, 100). The local rect is measured from the pivot, hence its start at (-200,
  // -200).
  struct Case {
    const char* name;
    Vector2 anchor_min, anchor_max, pivot, position, size_delta;
    Rect screen;  // expected on the screen
    Rect local;   // expected rect()
  };
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {250, 175, 100, 50},
       {-50, -25, 100, 50}},
      {"pivot at the lower left",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {100, 50},
       {300, 200, 100, 50},
       {0, 0, 100, 50}},
      {"top-left corner",
       {0, 1},
       {0, 1},
       {0, 1},
       {10, -20},
       {100, 50},
       {110, 230, 100, 50},
       {0, -50, 100, 50}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {110, 120, 380, 160},
       {-190, -80, 380, 160}},
      {"bottom strip",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 5},
       {0, 30},
       {100, 105, 400, 30},
       {-200, 0, 400, 30}},
      {"right half, pivot top-right",
       {0.5f, 0},
       {1, 1},
       {1, 1},
       {-10, 0},
       {0, 0},
       {290, 100, 200, 200},
       {-200, -200, 200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& object = engine::GameObject::CreateWith<RectTransform>(c.name);
    // The cast holds because CreateWith gave the object a RectTransform as its transform.
    auto& rt = static_cast<RectTransform&>(object.transform());
    rt.SetParent(&parent, false);
    rt.SetAnchors(c.anchor_min, c.anchor_max);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.size_delta);
    rt.SetAnchoredPosition(c.position);
    ExpectRect(rt.rect(), c.local);
    ExpectRect(rt.WorldRect(), c.screen);
    ExpectRect(engine::RectTransformUtility::ScreenRect(rt), c.screen);
    // The corners run clockwise from the bottom left. Each check reads a different edge, so
    // together they cover all four.
    auto corners = rt.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.screen.xMin(), 1e-3);  // bottom-left
    EXPECT_NEAR(corners[1].y, c.screen.yMax(), 1e-3);  // top-left
    EXPECT_NEAR(corners[2].x, c.screen.xMax(), 1e-3);  // top-right
    EXPECT_NEAR(corners[3].y, c.screen.yMin(), 1e-3);  // bottom-right
  }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsNewSizeAndOutsideMoves) {
  RectTransform& parent = MakeRect("parent", root(), Rect(0, 0, 400, 200));
  RectTransform& child = MakeRect("child", parent, Rect(0, 0, 0, 0));
  child.SetAnchors(Vector2(0, 0), Vector2(1, 1));
  // With stretched anchors the size delta is added to the parent's size: 400 - 20 = 380 and 200 -
  // 20 = 180. The same delta gives 580 by 280 once the parent grows to 600 by 300.
  child.SetSizeDelta(Vector2(-20, -20));
  child.SetAnchoredPosition(Vector2(10, 10));
  ExpectRect(child.WorldRect(), Rect(10, 10, 380, 180));

  parent.SetSizeDelta(Vector2(600, 300));
  ExpectRect(child.WorldRect(), Rect(10, 10, 580, 280));

  // Moving through the plain Transform moves the anchored position along.
  Vector3 p = child.localPosition();
  child.SetLocalPosition(Vector3(p.x + 5, p.y - 7, p.z));
  EXPECT_EQ(child.anchoredPosition(), Vector2(15, 3));
  ExpectRect(child.WorldRect(), Rect(15, 3, 580, 280));
  child.transform().SetPosition(Vector3(100, 100, 0));  // the pivot (lower left) goes there
  ExpectRect(child.WorldRect(), Rect(100, 100, 580, 280));

  // Zero offsets put the edges back on the anchors, which discards both the margin and the move to
  // (100, 100).
  child.SetOffsetMin(Vector2(0, 0));
  child.SetOffsetMax(Vector2(0, 0));
  ExpectRect(child.WorldRect(), Rect(0, 0, 600, 300));
  // The anchors stay stretched over 600 units, so a width of 100 takes a size delta of 100 - 600 =
  // -500.
  child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(child.rect().width, 100);
}

TEST_F(RectTransformTest, ScreenCanvasScalesTheReferenceResolutionToTheScreen) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  // Match 0 takes the width ratio to 1080 and match 1 the height ratio to 1920. On 1080 by 1080
  // these are 1 and 0.5625. Halfway gives 0.75, their geometric mean; a plain average would give
  // 0.78125, so this row pins down the kind of blend.
  const Case cases[] = {
      {1080, 1920, 0, 1}, {540, 960, 0, 0.5f},      {540, 960, 1, 0.5f},
      {1080, 1080, 0, 1}, {1080, 1080, 1, 0.5625f}, {1080, 1080, 0.5f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                 std::to_string(c.match));
    ASSERT_TRUE(engine::Screen::SetResolution(c.width, c.height));
    canvas_->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas_->scaleFactor(), c.scale, 1e-4);
    // The root's size is in canvas units: 1080 pixels at scale 0.5625 make 1920 units.
    Rect r = root().rect();
    EXPECT_NEAR(r.width, c.width / c.scale, 1e-2);
    EXPECT_NEAR(r.height, c.height / c.scale, 1e-2);
    // The canvas covers the screen exactly, whatever its scale.
    ExpectRect(root().WorldRect(),
               Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
  }
  // A constant scale without a reference resolution.
  engine::Screen::SetResolution(1080, 1920);
  canvas_->SetReferenceResolution(Vector2(0, 0));
  canvas_->SetScaleFactor(2);
  RectTransform& box = MakeRect("box", root(), Rect(10, 10, 100, 100));
  ExpectRect(box.WorldRect(), Rect(20, 20, 200, 200));
}

TEST_F(RectTransformTest, CopiesKeepTheirLayoutValues) {
  RectTransform& original = MakeRect("row", root(), Rect(30, 40, 200, 60));
  original.gameObject().AddComponent<engine::Image>();
  auto& copy_object = engine::Instantiate(original.gameObject(), &root());
  auto& copy = static_cast<RectTransform&>(copy_object.transform());
  ExpectRect(copy.WorldRect(), Rect(30, 40, 200, 60));
  // Its parts are its own: the copy's graphic, not the original's.
  EXPECT_EQ(copy.parts().graphic, copy_object.GetComponent<engine::Image>());
  // A copied pointer would still lead to the original's image, so the two must differ.
  EXPECT_NE(copy.parts().graphic, original.parts().graphic);
}

}  // namespace
