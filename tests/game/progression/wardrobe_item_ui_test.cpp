/*
 * Drives single wardrobe rows without a manager: each test instantiates a row, feeds it through
 * Setup or SetButtonState, and reads back its caption, name, click callback and icon. The rows are
 * clones of one template, and the items come from the shared wardrobe fixture. Icon loading takes
 * frames, so that test steps the engine before it looks at the image.
 */
#include "game/progression/wardrobe_item_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content_folder.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "tests/game/progression/wardrobe_test_fixture.h"
#include "tests/support/temp_dir.h"

namespace wardrobe_test {
namespace {

class WardrobeItemUITest : public WardrobeFixture {
 protected:
  // The template is built on the first call and kept, so further rows in the same test are clones
  // of it.
  WardrobeItemUI& NewRow() {
    if (!rowTemplate_) rowTemplate_ = &RowTemplate();
    return *engine::Instantiate(*rowTemplate_).GetComponent<WardrobeItemUI>();
  }
};

TEST_F(WardrobeItemUITest, CaptionTable) {
  struct Case {
    bool equipped, wearable;
    const char* caption;
  };
  WardrobeItemUI& row = NewRow();
  for (auto [equipped, wearable, caption] :
       {Case{true, true, "Unequip"}, Case{true, false, "Hide"}, Case{false, true, "Equip"},
        Case{false, false, "Visualize"}}) {
    row.SetButtonState(equipped, wearable);
    EXPECT_EQ(row.buttonText->text, caption) << equipped << wearable;
  }
}

// Every click calls the callback of the newest Setup with the row's item
// and the row; an earlier Setup's callback is no longer called.
TEST_F(WardrobeItemUITest, ClicksCallTheNewestCallbackWithTheRowsItem) {
  WardrobeItemUI& row = NewRow();
  std::vector<std::string> calls;
  // The recorded text joins the callback's label and the item's id, so "second w-lantern" shows
  // both which Setup was in force and which item was passed.
  auto record = [&](const char* who) {
    return [&calls, &row, who](const Item& item, WardrobeItemUI& clicked) {
      EXPECT_EQ(&clicked, &row);
      calls.push_back(std::string(who) + " " + item->id);
    };
  };
  // Not equipped but wearable gives "Equip"; the lantern below is neither, which gives
  // "Visualize".
  row.Setup(fez_, false, record("first"), true);
  EXPECT_EQ(row.itemName->text, "Fez");
  EXPECT_EQ(row.buttonText->text, "Equip");
  row.equipButton->onClick.Invoke();
  row.Setup(lantern_, false, record("second"), false);
  row.equipButton->onClick.Invoke();
  row.equipButton->onClick.Invoke();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"first w-fez", "second w-lantern", "second w-lantern"}));
  // Two Setups leave one listener: the newer callback replaces the older instead of joining it.
  EXPECT_EQ(row.equipButton->onClick.RuntimeListenerCount(), 1);
  EXPECT_EQ(row.itemName->text, "Lantern");
  EXPECT_EQ(row.buttonText->text, "Visualize");
}

// The icon comes from a_ItemSprite, and only for an item with ItemSprite.
TEST_F(WardrobeItemUITest, TheIconLoadsOnlyForAnItemWithASprite) {
  engine::ContentFolder::SetRoot(testing_support::SourceDir() / "content");
  auto withIcon = std::make_shared<WardrobeItemSO>(*fez_);
  // A 2 by 2 placeholder, so a sprite wider than 2 pixels can only have come from a_ItemSprite.
  withIcon->ItemSprite = engine::Sprite::FromTexture(engine::Texture2D::Create(2, 2));
  withIcon->a_ItemSprite = engine::AssetReference("sprites/icons/fez.png");
  // Copied from withIcon, so a_ItemSprite is still set and the missing ItemSprite is the sole
  // difference.
  auto without = std::make_shared<WardrobeItemSO>(*withIcon);
  without->ItemSprite = nullptr;

  WardrobeItemUI& shown = NewRow();
  WardrobeItemUI& blank = NewRow();
  shown.Setup(withIcon, false, {}, true);
  blank.Setup(without, false, {}, true);
  ASSERT_TRUE(RunUntil([&] { return shown.itemImage->sprite != nullptr; }, 10, "the icon"));
  EXPECT_GT(shown.itemImage->sprite->texture()->width(), 2) << "the loaded icon";
  // The other row's icon has already arrived; these extra frames give an unwanted load time to
  // show itself.
  Step(5);
  EXPECT_EQ(blank.itemImage->sprite, nullptr);

  // A failed load leaves the image as it was.
  auto missing = std::make_shared<WardrobeItemSO>(*withIcon);
  missing->a_ItemSprite = engine::AssetReference("sprites/icons/none.png");
  const auto before = shown.itemImage->sprite;
  shown.Setup(missing, false, {}, true);
  Step(5);
  EXPECT_EQ(shown.itemImage->sprite, before);
}

}  // namespace
}  // namespace wardrobe_test
