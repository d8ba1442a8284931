/*
 * Fills one shop entry from a ShopData record and turns a click on it into a message to the shop
 * that listed it. SetItem stores the record, the listener and the name of the call to send.
 * OnClickBuyItem then either sends at once or opens a dialog, whose answer comes back by name to
 * ByuItem, OnCashCharge or OnCancel. ByuItem sends the entry's own node, from which the listener
 * reads shopData; the balance is only read here, not changed.
 */
#include "lobby/ChargeItemContainer.h"

#include "core/Common.h"
#include "core/Format.h"
#include "data/ShopData.h"
#include "engine/Node.h"
#include "lobby/ChargeShopContainer.h"
#include "lobby/LobbyUi.h"
#include "lobby/PopupDialogController.h"
#include "platform/services/Purchases.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rr {

using lobby_ui::SetActive;

void ChargeItemContainer::Reflect(engine::TypeBuilder<ChargeItemContainer>& t) {
    t.Field("bonusValue", &ChargeItemContainer::bonusValue)
        .Field("valueIcon", &ChargeItemContainer::valueIcon)
        .Field("priceIcon", &ChargeItemContainer::priceIcon)
        .Field("valueLabel", &ChargeItemContainer::valueLabel)
        .Field("bonusLabel", &ChargeItemContainer::bonusLabel)
        .Field("priceCashLabel", &ChargeItemContainer::priceCashLabel)
        .Field("priceInAppLabel", &ChargeItemContainer::priceInAppLabel);
    // The dialogs opened below give ByuItem, OnCashCharge and OnCancel as text, so a call renamed
    // here has to be renamed there as well.
    t.Call("OnClickBuyItem", &ChargeItemContainer::OnClickBuyItem)
        .Call("ByuItem", &ChargeItemContainer::ByuItem)
        .Call("OnCashCharge", &ChargeItemContainer::OnCashCharge)
        .Call("OnCancel", &ChargeItemContainer::OnCancel);
}

void ChargeItemContainer::SetItem(const ShopData& data, engine::Node* listener, const std::string& funcName) {
    // Only the address is kept, so the record has to outlive this entry.
    shopData = &data;
    eventListenerObject = engine::Ref<engine::Node>(listener);
    listenerFuncName = funcName;
    node()->SetName("Offer_" + std::to_string(data.index));
    SetActive(bonusValue.get(), data.bonus > 0);
    if (bonusLabel) bonusLabel->SetText(FormatInteger(data.bonusValue(), "#,##0"));
    const bool goldPack = data.type == ShopData::ChargeType::_Gold;
    if (valueIcon) valueIcon->SetSpriteName(goldPack ? "coin" : "cash");
    if (valueLabel) valueLabel->SetText(FormatInteger(data.totalValue(), "#,##0"));
    SetActive(priceCashLabel ? priceCashLabel->node() : nullptr, goldPack);
    SetActive(priceIcon ? priceIcon->node() : nullptr, goldPack);
    SetActive(priceInAppLabel ? priceInAppLabel->node() : nullptr, !goldPack);
    if (goldPack) {
        if (priceCashLabel) priceCashLabel->SetText(FormatInteger(data.price, "#,##0"));
    } else if (priceInAppLabel) {
        // The store's own price text; the data's reference price until the store has told it.
        const std::string price = platform::Purchases::Get().GetPrice(data.itemId);
        priceInAppLabel->SetText(price.empty() ? data.localPrice : price);
    }
}

void ChargeItemContainer::OnClickBuyItem() {
    if (shopData == nullptr) return;
    // A dia pack goes straight to the listener without a question of its own; the gold pack below
    // is paid from the balance and is confirmed first.
    if (shopData->type == ShopData::ChargeType::_Dia) {
        ByuItem();
        return;
    }
    const UserInfo* user = Common::mainUserInfo.get();
    const std::string title = StringDatabase::GetString("UI_DialogTitleMessage");
    // With a price of 50, a balance of 50 goes on to the question and 49 offers the dia page
    // instead. A missing profile counts as short.
    if (user == nullptr || user->cash < shopData->price) {
        PopupDialogController::Create(title, StringDatabase::GetString("UI_NotEnoughCashDesc"),
                                      PopupType::MB_OKCancle, node(), "OnCashCharge", "OnCancel");
        return;
    }
    PopupDialogController::Create(title,
                                  FormatText(StringDatabase::GetString("UI_ShopBuyGoldDesc"),
                                             {FormatInteger(shopData->totalValue(), "#,##0")}),
                                  PopupType::MB_OKCancle, node(), "ByuItem", "OnCancel");
}

void ChargeItemContainer::ByuItem() {
    if (engine::Node* listener = eventListenerObject.get())
        engine::SendMessage(listener, listenerFuncName, engine::CallArg(node()));
}

void ChargeItemContainer::OnCashCharge() {
    engine::Node* listener = eventListenerObject.get();
    auto* shop = listener != nullptr ? listener->GetComponent<ChargeShopContainer>() : nullptr;
    if (shop == nullptr) return;
    // Turns the same shop to its dia page, handing back its own listener, call name and destroy
    // flag so that closing works as before. The entries are listed anew, which destroys this one,
    // so nothing of it should be used afterwards.
    shop->SetShopData(ShopData::ChargeType::_Dia, shop->eventListenerObject.get(), shop->listenerFuncName,
                      shop->objDestroy);
}

}  // namespace rr
