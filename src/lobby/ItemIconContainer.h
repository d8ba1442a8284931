#pragma once
#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
class Sprite;
}  // namespace rr::ui

namespace rr {

struct ItemData;

// One icon of the equipment list: the item's picture, its price or "owned", a level lock and the marks of
// the equipped and the selected item. The icon is named after the item's index.
class ItemIconContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ItemIconContainer>& t);

    const ItemData* itemData = nullptr;  // a record of the game data, which outlives every screen
    MainMenuTab itemType = MainMenuTab::Rifle;
    engine::Ref<engine::Node> selectedLine;
    engine::Ref<engine::Node> equipmentBG;
    engine::Ref<ui::Sprite> itemIconSprite;
    engine::Ref<ui::Sprite> kindOfBuySprite;
    engine::Ref<ui::Label> priceLabel;
    engine::Ref<ui::Label> ownedLabel;
    engine::Ref<ui::Label> limitedLevelLabel;

    void SetItemIcon(MainMenuTab type, const ItemData& data, bool isOwned, bool isEquipment, int playerLevel);
    void SetSelected(bool selected);
};

}  // namespace rr
