// One row of the wardrobe list: the item's icon and name and one button
// whose caption says what a click does (equip or unequip a wearable item,
// show or hide the preview of another). The row shows the state it was set
// up with; the wardrobe rebuilds every row when that state changes. Each
// click calls the callback of the newest Setup with the row's item and the
// row itself. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/async.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/content/wardrobe_item_so.h"

namespace game {

class WardrobeItemUI : public engine::Component {
 public:
  using ClickCallback =
      std::function<void(const std::shared_ptr<const WardrobeItemSO>& item, WardrobeItemUI& row)>;

  engine::Ref<engine::Text> itemName;  // may be empty
  engine::Ref<engine::Button> equipButton;
  engine::Ref<engine::Text> buttonText;
  engine::Ref<engine::Image> itemImage;
  std::shared_ptr<const WardrobeItemSO> myItem;
  ClickCallback onClick;

  // Fills the row: keeps the item and the callback, loads the icon (only
  // when the item has ItemSprite; a failed load leaves the image as it
  // was), shows the name, sets the caption and makes the button's only
  // run-time listener call onClick.
  void Setup(std::shared_ptr<const WardrobeItemSO> item, bool isEquipped,
             ClickCallback clickCallback, bool isWearable);
  // "Unequip" / "Hide" when equipped, "Equip" / "Visualize" when not, for a
  // wearable item and another.
  void SetButtonState(bool isEquipped, bool isWearable);

 private:
  engine::Async<void> ShowIcon(engine::AssetReference icon);
};

}  // namespace game
