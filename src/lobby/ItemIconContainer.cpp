/*
 * Draws one equipment icon from an item record and the owned, equipped and level facts its caller
 * passes in. It looks up nothing about the player itself, so SetItemIcon has to run again whenever
 * one of those facts changes. SetSelected is separate and moves only the selection line.
 */
#include "lobby/ItemIconContainer.h"

#include "core/Format.h"
#include "data/ItemData.h"
#include "engine/Node.h"
#include "lobby/LobbyUi.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rr {

using lobby_ui::SetActive;

void ItemIconContainer::Reflect(engine::TypeBuilder<ItemIconContainer>& t) {
    t.Field("selectedLine", &ItemIconContainer::selectedLine)
        .Field("equipmentBG", &ItemIconContainer::equipmentBG)
        .Field("itemIconSprite", &ItemIconContainer::itemIconSprite)
        .Field("kindOfBuySprite", &ItemIconContainer::kindOfBuySprite)
        .Field("priceLabel", &ItemIconContainer::priceLabel)
        .Field("ownedLabel", &ItemIconContainer::ownedLabel)
        .Field("limitedLevelLabel", &ItemIconContainer::limitedLevelLabel);
}

void ItemIconContainer::SetItemIcon(MainMenuTab type, const ItemData& data, bool isOwned, bool isEquipment,
                                    int playerLevel) {
    itemData = &data;
    itemType = type;
    node()->SetName(std::to_string(data.index));
    // The item's prefName doubles as its sprite name.
    if (itemIconSprite) itemIconSprite->SetSpriteName(data.prefName);
    ui::Label* price = priceLabel.get();
    ui::Label* owned = ownedLabel.get();
    ui::Label* limited = limitedLevelLabel.get();
    const bool locked = playerLevel < data.limitLevel;
    SetActive(limited ? limited->node() : nullptr, locked);
    // The lock outranks ownership: with limit 10 and player level 9, even an owned item shows just
    // "LV.10", with neither price nor owned label.
    if (locked) {
        if (limited) limited->SetText("LV." + std::to_string(data.limitLevel));
        SetActive(owned ? owned->node() : nullptr, false);
        SetActive(price ? price->node() : nullptr, false);
    } else {
        SetActive(owned ? owned->node() : nullptr, isOwned);
        SetActive(price ? price->node() : nullptr, !isOwned);
        // A non-zero gold price decides both the number and the coin sprite; otherwise both come
        // from dia.
        const bool gold = data.gold != 0;
        if (price) price->SetText(FormatInteger(gold ? data.gold : data.dia, "#,#"));
        if (kindOfBuySprite) kindOfBuySprite->SetSpriteName(gold ? "coin" : "cash");
    }
    // Set outside the branches, so a locked item can still carry the equipped mark.
    SetActive(equipmentBG.get(), isEquipment);
}

void ItemIconContainer::SetSelected(bool selected) {
    SetActive(selectedLine.get(), selected);
}

}  // namespace rr
