/*
 * Keeps a list of pages sorted by page number and turns it into a row of equally wide buttons at
 * the bottom of the canvas. AddPage records a page's canvas group and button in entries_, and a
 * new entry makes Layout place and size the whole row again. Connect comes last: it reads the same
 * list to fill the navigator's slots and to tie each button to its page number. Button positions,
 * sibling order and the number of slots all follow from the order of entries_.
 */
#include "scenes/game/page_bar.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

namespace {

const engine::Color kBarColor(0.102f, 0.361f, 0.471f, 1);
const engine::Color kButtonColor(0.153f, 0.435f, 0.553f, 1);
const engine::Color kLabelColor(1, 1, 1, 1);
constexpr float kGap = 8;  // between two buttons, and at the bar's ends

// Drops the space character only: "My Trails" gives "MyTrailsTab".
std::string TabName(const std::string& label) {
  std::string name;
  for (char c : label)
    if (c != ' ') name += c;
  return name + "Tab";
}

}  // namespace

PageBar::PageBar(engine::Transform& canvas) {
  pages_ = &SceneKit::Element("Pages", canvas, {}, {});
  pages_->StretchToParent();
  // Lifts the bottom edge alone, by the bar's 170 units; the other three edges stay on the
  // canvas's.
  pages_->SetOffsetMin({0, kHeight});

  bar_ = &SceneKit::Element("PageBar", canvas, {}, {});
  bar_->SetAnchors({0, 0}, {1, 0});
  bar_->SetPivot({0.5f, 0});
  bar_->SetAnchoredPosition({0, 0});
  bar_->SetSizeDelta({0, kHeight});
  // The bar takes the finger everywhere on it, so a tap between two buttons
  // never reaches the map.
  bar_->gameObject().AddComponent<engine::Image>().color = kBarColor;
}

engine::Button& PageBar::AddPage(int index, const std::string& label, engine::GameObject& page) {
  engine::CanvasGroup* group = page.GetComponent<engine::CanvasGroup>();
  if (!group) group = &page.AddComponent<engine::CanvasGroup>();
  auto same = std::find_if(entries_.begin(), entries_.end(),
                           [index](const Entry& e) { return e.index == index; });
  if (same != entries_.end()) {
    // The entry keeps its place and its button, so a reference returned by an earlier call still
    // names the button in use.
    same->page = group;
    same->button->GetComponentInChildren<engine::Text>()->text = label;
    same->button->gameObject().SetName(TabName(label));
    return *same->button;
  }
  engine::Button& button = SceneKit::Button(TabName(label), *bar_, label, {}, {});
  button.GetComponent<engine::Image>()->color = kButtonColor;
  engine::Text& text = *button.GetComponentInChildren<engine::Text>();
  text.color = kLabelColor;
  // Inserting before the first larger number keeps the list sorted: with 1, 2 and 4 present, 3
  // goes in front of 4. An equal number has already returned above.
  auto at = std::find_if(entries_.begin(), entries_.end(),
                         [index](const Entry& e) { return e.index > index; });
  entries_.insert(at, Entry{index, group, &button});
  Layout();
  return button;
}

void PageBar::Layout() {
  const int count = static_cast<int>(entries_.size());
  // n buttons have n + 1 gaps. On a canvas 1080 wide, five buttons would get (1080 - 48) / 5 =
  // 206.4 each.
  const float width = (SceneKit::kCanvasWidth - kGap * static_cast<float>(count + 1)) /
                      static_cast<float>(std::max(count, 1));
  // The longest label decides too, so that no label breaks over two lines
  // (a letter is about 0.6 of the font size wide).
  size_t longest = 1;
  for (const Entry& entry : entries_) {
    const std::string& text = entry.button->GetComponentInChildren<engine::Text>()->text;
    // Counts characters, not bytes: UTF-8 continuation bytes (binary 10xxxxxx) are skipped, so an
    // accented letter stored in two bytes counts once.
    longest = std::max<size_t>(longest, std::count_if(text.begin(), text.end(), [](char c) {
                                 return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                               }));
  }
  // One size serves every label. For a width of 206.4 and a longest label of 8 letters the limits
  // are 40, 44.9 and 190.4 / 4.8 = 39.7, and the cast cuts the smallest to 39.
  const int fontSize = static_cast<int>(
      std::min({40.0f, width / 4.6f, (width - 16) / (0.6f * static_cast<float>(longest))}));
  for (int i = 0; i < count; ++i) {
    auto& rect = static_cast<engine::RectTransform&>(entries_[i].button->transform());
    rect.SetSiblingIndex(i);
    rect.SetAnchors({0, 0.5f}, {0, 0.5f});
    rect.SetPivot({0, 0.5f});
    rect.SetAnchoredPosition({kGap + static_cast<float>(i) * (width + kGap), 0});
    rect.SetSizeDelta({width, kHeight - 2 * kGap});
    auto& label = static_cast<engine::RectTransform&>(
        entries_[i].button->GetComponentInChildren<engine::Text>()->transform());
    label.SetSizeDelta({width - 8, kHeight - 2 * kGap});
    entries_[i].button->GetComponentInChildren<engine::Text>()->fontSize = fontSize;
  }
}

void PageBar::StandOn(engine::RectTransform& element) const {
  // Moves the element from where it is now, so a second call would raise it by another 170.
  element.SetAnchoredPosition(element.anchoredPosition() + engine::Vector2(0, kHeight));
}

void PageBar::Connect(game::NavigationManager& navigator) {
  navigator.canvasGroups.clear();
  // The last entry has the highest number because the list is sorted. Pages 0, 1 and 3 give four
  // slots, and slot 2 keeps its default value. Page numbers index this vector, so they must not be
  // negative.
  const int pages = entries_.empty() ? 0 : entries_.back().index + 1;
  navigator.canvasGroups.resize(pages);
  for (const Entry& entry : entries_) {
    navigator.canvasGroups[entry.index] = entry.page;
    entry.button->onClick.AddPersistentListener(navigator, &game::NavigationManager::ShowByIndex,
                                                entry.index);
  }
}

}  // namespace scenes
