/*
 * Fills one help-item entry from its data record and the player's level, and switches the
 * selection line. SetHelpItemData does all the filling in one pass; SetSelected touches the line
 * alone, so a new selection needs no refill.
 */
#include "lobby/HelpItemContainer.h"

#include "core/EnumNames.h"
#include "core/Format.h"
#include "data/HelpItemData.h"
#include "engine/Node.h"
#include "lobby/LobbyUi.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rr {

using lobby_ui::SetActive;

void HelpItemContainer::Reflect(engine::TypeBuilder<HelpItemContainer>& t) {
    t.Field("limitedBG", &HelpItemContainer::limitedBG)
        .Field("selectedLine", &HelpItemContainer::selectedLine)
        .Field("priceLabel", &HelpItemContainer::priceLabel)
        .Field("itemCountLabel", &HelpItemContainer::itemCountLabel)
        .Field("limitedLevelLabel", &HelpItemContainer::limitedLevelLabel)
        .Field("priceIcon", &HelpItemContainer::priceIcon)
        .Field("diableWindItem", &HelpItemContainer::diableWindItem)
        .Field("zoomItem", &HelpItemContainer::zoomItem);
}

void HelpItemContainer::SetHelpItemData(const HelpItemData& data, int playerLevel) {
    // Keeps the address, not a copy, so the record must outlive this entry.
    helpItemData = &data;
    node()->SetName(std::to_string(data.index));
    // A limit equal to the player's level is open: limit 5 locks level 4 but not level 5.
    const bool locked = playerLevel < data.limitLevel;
    SetActive(limitedBG.get(), locked);
    if (limitedLevelLabel) {
        SetActive(limitedLevelLabel->node(), locked);
        limitedLevelLabel->SetText("LV." + std::to_string(data.limitLevel));
    }
    if (itemCountLabel) itemCountLabel->SetText(FormatInteger(data.count, "#,##0"));
    // Gold wins when both prices are set; dia is shown only when gold is 0 or less.
    const bool gold = data.gold > 0;
    if (priceLabel) priceLabel->SetText(FormatInteger(gold ? data.gold : data.dia, "#,##0"));
    if (priceIcon) {
        priceIcon->SetSpriteName(gold ? "coin" : "cash");
        SetActive(priceIcon->node(), data.gold > 0 || data.dia > 0);
    }
    // A name that is neither of these types leaves both pictures hidden.
    const auto type = TryParseEnum<HelpItemType>(data.prefName);
    SetActive(diableWindItem.get(), type == HelpItemType::DiableWind);
    SetActive(zoomItem.get(), type == HelpItemType::Zoom);
}

void HelpItemContainer::SetSelected(bool selected) {
    SetActive(selectedLine.get(), selected);
}

}  // namespace rr
