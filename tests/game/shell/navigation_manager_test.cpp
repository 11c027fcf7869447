/*
 * Checks page navigation through what it leaves on the pages: alpha, the two pointer flags and
 * currentIndex. Build creates the page objects and a navigator that knows them by index, and the
 * first step runs its start. On a fading change the index and the pointer flags move at once while
 * alpha follows over time, so tests read the former right after the call and the latter after
 * stepping 60 frames to the second. pages_ keeps raw pointers and must be cleared when a test
 * rebuilds the engine.
 */
#include "game/shell/navigation_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::CanvasGroup;
using engine::GameObject;
using game::NavigationManager;

// One navigator with `pages` page objects (a null entry where `missing` says)
// and a map overlay. Start runs in the first step.
class Navigation : public testing_support::GameFixture {
 protected:
  // A missing page still gets its object and its slot in pages_; just the navigator's entry is
  // null. Indexes therefore agree in both lists, and the odd alpha of 0.3 reveals a change the
  // navigator should not make.
  NavigationManager& Build(int pages, std::vector<int> missing = {}) {
    auto& object = GameObject::CreateWith<engine::RectTransform>("Navigator");
    for (int i = 0; i < pages; ++i) {
      auto& page = GameObject::CreateWith<engine::RectTransform>("Page " + std::to_string(i));
      page.transform().SetParent(&object.transform(), false);
      pages_.push_back(&page.AddComponent<CanvasGroup>());
    }
    auto& overlay = GameObject::CreateWith<engine::RectTransform>("Map overlay");
    overlay_ = &overlay.AddComponent<CanvasGroup>();
    overlay_->alpha = 0;
    overlay_->interactable = false;
    auto& nav = object.AddComponent<NavigationManager>();
    for (int i = 0; i < pages; ++i) {
      bool gone = std::find(missing.begin(), missing.end(), i) != missing.end();
      nav.canvasGroups.push_back(gone ? engine::Ref<CanvasGroup>()
                                      : engine::Ref<CanvasGroup>(pages_[i]));
      if (gone) {  // an object the navigator does not know: it must stay as it is
        pages_[i]->alpha = 0.3f;
        pages_[i]->interactable = pages_[i]->blocksRaycasts = false;
      }
    }
    nav.CanvasGrp = overlay_;
    return nav;
  }

  std::vector<float> Alphas() const {
    std::vector<float> out;
    for (auto* page : pages_) out.push_back(page->alpha);
    return out;
  }
  // Pages that take the pointer (both flags set).
  std::vector<int> Touchable() const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
      EXPECT_EQ(pages_[i]->interactable, pages_[i]->blocksRaycasts) << "page " << i;
      if (pages_[i]->interactable) out.push_back(i);
    }
    return out;
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }

  std::vector<CanvasGroup*> pages_;
  CanvasGroup* overlay_ = nullptr;
};

TEST_F(Navigation, StartShowsPageZeroOnly) {
  Build(3);
  pages_[1]->alpha = 0.7f;  // whatever the scene left
  Step();
  EXPECT_EQ(Alphas(), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(Touchable(), std::vector<int>{0});
}

TEST_F(Navigation, StartIndexCrossFadesFromPageZeroRightAfterStart) {
  auto& nav = Build(3);
  nav.onStartIndex = true;
  nav.startIndex = 2;
  Step();
  // Start first shows page 0 and then begins a normal change to startIndex, so index and pointer
  // are already on page 2 while page 0 is still visible.
  EXPECT_EQ(nav.currentIndex, 2);
  EXPECT_EQ(Touchable(), std::vector<int>{2});
  Seconds(0.2f);
  EXPECT_GT(pages_[0]->alpha, 0);
  EXPECT_LT(pages_[2]->alpha, 1);
  Seconds(0.3f);
  EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 1}));
}

TEST_F(Navigation, ChangesThatAreIgnored) {
  struct Case {
    const char* what;
    int from;
    std::function<void(NavigationManager&)> call;
  };
  const std::vector<Case> cases = {
      {"the page shown", 1, [](NavigationManager& n) { n.ShowByIndex(1); }},
      {"-1", 1, [](NavigationManager& n) { n.ShowByIndex(-1); }},
      {"the page count", 1, [](NavigationManager& n) { n.ShowByIndex(3); }},
      {"Next on the last page", 2, [](NavigationManager& n) { n.Next(); }},
      {"Previous on page 0", 0, [](NavigationManager& n) { n.Previous(); }},
      {"ShowInstant(-1)", 1, [](NavigationManager& n) { n.ShowInstant(-1); }},
      {"ShowInstant(page count)", 1, [](NavigationManager& n) { n.ShowInstant(3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Build appends to pages_ but reads it from index 0, so pointers left from the torn-down case
    // would end up in the new navigator.
    pages_.clear();
    auto& nav = Build(3);
    Step();
    nav.ShowInstant(c.from);
    auto alphas = Alphas();
    c.call(nav);
    EXPECT_EQ(nav.currentIndex, c.from);
    EXPECT_EQ(Touchable(), std::vector<int>{c.from});
    // Next and Previous stop at the ends and do not wrap round. The tween count catches a fade
    // that would start and end on the same alpha values.
    EXPECT_EQ(engine::Tween::ActiveCount(), 0);
    Seconds(0.6f);
    EXPECT_EQ(Alphas(), alphas);
  }
}

TEST_F(Navigation, PageChangeCrossFadesWithOneEase) {
  auto& nav = Build(3);
  Step();
  nav.ShowByIndex(1);
  // The new page takes the pointer and the index at once.
  EXPECT_EQ(nav.currentIndex, 1);
  EXPECT_EQ(Touchable(), std::vector<int>{1});
  EXPECT_TRUE(nav.activeTween->IsActive());
  for (int frame = 0; frame < 29; ++frame) {
    Step();
    // Both fades share duration and ease, so they mirror each other.
    ASSERT_NEAR(pages_[0]->alpha + pages_[1]->alpha, 1.0f, 1e-5f) << "frame " << frame;
  }
  EXPECT_GT(pages_[1]->alpha, 0.9f);  // ease-out: most of the way near the end
  Seconds(0.1f);
  EXPECT_EQ(Alphas(), (std::vector<float>{0, 1, 0}));
  EXPECT_FALSE(nav.activeTween->IsActive());
}

// A copy takes the navigator's settings and page, not the fade it runs.
TEST_F(Navigation, ACopyOwnsNoFadeOfTheOriginal) {
  auto& nav = Build(3);
  // A value set by the test shows that the copy carries the navigator's settings. Its activeTween
  // has to be inactive, since a copy holding the original's handle could stop a fade it does not
  // own.
  nav.tweenDuration = 0.8f;
  Step();
  nav.ShowByIndex(1);
  auto& copy = *engine::Instantiate(nav.gameObject()).GetComponent<NavigationManager>();
  EXPECT_TRUE(nav.activeTween->IsActive());
  EXPECT_FALSE(copy.activeTween->IsActive());
  EXPECT_EQ(copy.currentIndex, 1);
  EXPECT_EQ(copy.tweenDuration, 0.8f);
  EXPECT_EQ(copy.canvasGroups.size(), nav.canvasGroups.size());
}

TEST_F(Navigation, EaseAndDurationAreTheNavigatorsOwn) {
  auto& nav = Build(2);
  nav.tweenDuration = 1.0f;
  nav.fadeEase = engine::Ease::Linear;
  Step();
  nav.ShowByIndex(1);
  Seconds(0.5f);
  // A linear fade of one second is halfway at 0.5 s; the tolerance of 0.04 is a little over two
  // frames, each worth 1/60 of the alpha.
  EXPECT_NEAR(pages_[1]->alpha, 0.5f, 0.04f);
  Seconds(0.55f);
  EXPECT_FLOAT_EQ(pages_[1]->alpha, 1);
}

TEST_F(Navigation, SecondChangeDuringAFadeContinuesFromWherePagesStand) {
  auto& nav = Build(3);
  Step();
  nav.ShowByIndex(1);
  Seconds(0.2f);
  float a = pages_[0]->alpha, b = pages_[1]->alpha;
  ASSERT_GT(b, 0);
  ASSERT_LT(b, 1);
  // The new fades start from the alpha the pages have now. Page 1 must not jump to 1 first, and
  // its fade-in has to stop, or two fades would write the same alpha.
  nav.ShowByIndex(2);
  EXPECT_EQ(Touchable(), std::vector<int>{2});
  Step(2);
  // B's fade-in stopped where it stood and B now fades out; A keeps going.
  EXPECT_LT(pages_[1]->alpha, b);
  EXPECT_LT(pages_[0]->alpha, a);
  EXPECT_GT(pages_[2]->alpha, 0);
  Seconds(0.5f);
  EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 1}));
  EXPECT_EQ(Touchable(), std::vector<int>{2});
}

TEST_F(Navigation, NextDuringAChangeStepsFromTheNewPage) {
  auto& nav = Build(4);
  Step();
  nav.Next();
  Step(3);
  // The index moves with the call and not with the fade: 0 to 1, then 2, then back to 1, while the
  // pages are still fading.
  nav.Next();
  EXPECT_EQ(nav.currentIndex, 2);
  nav.Previous();
  EXPECT_EQ(nav.currentIndex, 1);
  Seconds(0.6f);
  EXPECT_EQ(Alphas(), (std::vector<float>{0, 1, 0, 0}));
}

TEST_F(Navigation, MissingPagesAreSkipped) {
  auto& nav = Build(4, {1, 3});
  Step();
  EXPECT_EQ(Touchable(), std::vector<int>{0});
  // Index 1 is in range, so the change counts although the page is null: currentIndex moves, page
  // 0 fades out and no page takes the pointer.
  nav.ShowByIndex(1);  // to a missing page: the others still fade out
  EXPECT_EQ(nav.currentIndex, 1);
  EXPECT_EQ(Touchable(), std::vector<int>{});
  Seconds(0.6f);
  nav.ShowByIndex(2);  // from a missing page
  Seconds(0.6f);
  EXPECT_EQ(nav.currentIndex, 2);
  EXPECT_FLOAT_EQ(pages_[2]->alpha, 1);
  EXPECT_FLOAT_EQ(pages_[0]->alpha, 0);
  nav.ShowInstant(3);
  EXPECT_EQ(nav.currentIndex, 3);
  EXPECT_FLOAT_EQ(pages_[2]->alpha, 0);
  EXPECT_FLOAT_EQ(pages_[1]->alpha, 0.3f);
  EXPECT_FLOAT_EQ(pages_[3]->alpha, 0.3f);
  EXPECT_EQ(Touchable(), std::vector<int>{});
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty());
}

TEST_F(Navigation, ShowInstantDuringAFadeStaysShown) {
  // A to B is fading; jumping back to A must not be undone by either fade.
  auto& nav = Build(3);
  Step();
  nav.ShowByIndex(1);
  Seconds(0.2f);
  // The fade-out of page 0 and the fade-in of page 1 both have to stop here; the 0.6 s stepped
  // afterwards would expose a survivor.
  nav.ShowInstant(0);
  EXPECT_EQ(Alphas(), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(Touchable(), std::vector<int>{0});
  EXPECT_EQ(nav.currentIndex, 0);
  Seconds(0.6f);
  EXPECT_EQ(Alphas(), (std::vector<float>{1, 0, 0}));
}

TEST_F(Navigation, ToggleMapFadesTheOverlayAloneInHalfASecond) {
  struct Case {
    float start;
    float end;
  };
  // An overlay at 0 fades in, while one at 0.4 or 1 fades out, so a partly visible map counts as
  // open.
  for (const Case& c : {Case{0, 1}, Case{0.4f, 0}, Case{1, 0}}) {
    SCOPED_TRACE(c.start);
    TearDown();
    SetUp();
    pages_.clear();
    auto& nav = Build(2);
    nav.tweenDuration = 3;  // the overlay's fade does not follow the pages'
    nav.fadeEase = engine::Ease::Linear;
    Step();
    overlay_->alpha = c.start;
    nav.ToggleMap();
    Seconds(0.25f);
    // A linear fade would be about 50% of the way at 0.25 s; asking for more than 60% shows that
    // the overlay eases out even with fadeEase set to Linear.
    EXPECT_GT(std::abs(overlay_->alpha - c.start), std::abs(c.end - c.start) * 0.6f);  // ease-out
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(overlay_->alpha, c.end);
    EXPECT_FALSE(overlay_->interactable);
    EXPECT_TRUE(overlay_->blocksRaycasts);
    EXPECT_EQ(nav.currentIndex, 0);
  }
}

TEST_F(Navigation, ToggleMapWithoutOverlayDoesNothing) {
  auto& nav = Build(2);
  nav.CanvasGrp = nullptr;
  Step();
  nav.ToggleMap();
  EXPECT_EQ(engine::Tween::ActiveCount(), 0);
}

// The newest navigator takes Instance as soon as it is added, without a step. Destroying it leaves
// Instance empty: the first navigator still exists but does not get it back.
TEST_F(Navigation, InstanceIsTheNavigatorCreatedLast) {
  auto& first = GameObject::Create("Trail navigator").AddComponent<NavigationManager>();
  EXPECT_EQ(NavigationManager::Instance.get(), &first);
  auto& second = GameObject::Create("MainNavigationManager").AddComponent<NavigationManager>();
  EXPECT_EQ(NavigationManager::Instance.get(), &second);
  engine::Destroy(second.gameObject());
  Step();
  EXPECT_FALSE(NavigationManager::Instance);
}

}  // namespace
