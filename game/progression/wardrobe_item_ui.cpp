/*
 * Binds one item to a list row and turns the button's clicks into calls of the stored callback.
 * Setup fills the fields and texts at once, while ShowIcon goes on by itself and sets the picture
 * when its sprite has loaded.
 */
#include "game/progression/wardrobe_item_ui.h"

#include <utility>

namespace game {

void WardrobeItemUI::Setup(std::shared_ptr<const WardrobeItemSO> item, bool isEquipped,
                           ClickCallback clickCallback, bool isWearable) {
  myItem = std::move(item);
  onClick = std::move(clickCallback);
  if (myItem && myItem->ItemSprite) ShowIcon(myItem->a_ItemSprite);
  if (engine::Text* name = itemName.get()) name->text = myItem ? myItem->ItemName : std::string();
  SetButtonState(isEquipped, isWearable);
  if (engine::Button* button = equipButton.get()) {
    button->onClick.RemoveAllListeners();
    // The listener holds a Ref instead of `this`, so a click that outlives the row finds null. It
    // reads onClick and myItem at click time.
    engine::Ref<WardrobeItemUI> self(this);
    button->onClick.AddListener([self] {
      WardrobeItemUI* row = self.get();
      if (row && row->onClick) row->onClick(row->myItem, *row);
    });
  }
}

void WardrobeItemUI::SetButtonState(bool isEquipped, bool isWearable) {
  engine::Text* caption = buttonText.get();
  if (!caption) return;
  if (isEquipped)
    caption->text = isWearable ? "Unequip" : "Hide";
  else
    caption->text = isWearable ? "Equip" : "Visualize";
}

engine::Async<void> WardrobeItemUI::ShowIcon(engine::AssetReference icon) {
  engine::Task<std::shared_ptr<engine::Sprite>> pending = icon.LoadSpriteAsync();
  const engine::Task<std::shared_ptr<engine::Sprite>> load = co_await pending;
  if (!load.IsCompletedSuccessfully()) co_return;
  if (engine::Image* image = itemImage.get()) image->sprite = load.Result();
}

}  // namespace game
