/*
 * Lists the currency packs of one page and carries a purchase from the tapped entry to its result.
 * SetShopData opens a page and ListItems creates the entries, which report back through the call
 * named "OnPurchase". A gold pack is paid from the profile's dia at once; any other pack goes to
 * the store, whose answer arrives in SuccessPurchase, FailPurchase or CancelPurchase. Two pieces
 * of state span that wait: purchaseShopData marks the pack being asked for, and GameManager's
 * isPurchasing tells the rest of the game that a purchase is running. For a signed-in player the
 * success message waits for EndCloudSave.
 */
#include "lobby/ChargeShopContainer.h"

#include "core/Common.h"
#include "core/EnumNames.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "lobby/ChargeItemContainer.h"
#include "lobby/LobbySeams.h"
#include "lobby/LobbyUi.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PopupDialogController.h"
#include "lobby/ShopRules.h"
#include "platform/services/Purchases.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace rr {

using lobby_ui::SetActive;

namespace {

std::string Str(std::string_view key) {
    return StringDatabase::GetString(key);
}

void Notice(const std::string& text) {
    PopupDialogController::Create(Str("UI_DialogTitleMessage"), text, PopupType::MB_OK, nullptr, "", "");
}

// Compares enum values as numbers, so the online modes have to stay in one unbroken run from
// Multi_1 to Multi_5, with no other mode placed between them.
bool InOnlineMatch() {
    const int mode = static_cast<int>(GameManager::Instance()->gamePlayMode);
    return mode >= static_cast<int>(GamePlayMode::Multi_1) && mode <= static_cast<int>(GamePlayMode::Multi_5);
}

void PurchaseOver() {
    GameManager::Instance()->isPurchasing = false;
}

void RefreshLobby() {
    if (MainLobbyController* lobby = MainLobbyController::_instance.get()) lobby->UpdateUserInfo();
}

}  // namespace

void ChargeShopContainer::Reflect(engine::TypeBuilder<ChargeShopContainer>& t) {
    t.Field("itemGrid", &ChargeShopContainer::itemGrid)
        .Field("scrollView", &ChargeShopContainer::scrollView)
        .Field("goldLabel", &ChargeShopContainer::goldLabel)
        .Field("cashLabel", &ChargeShopContainer::cashLabel)
        .Field("mainButtons", &ChargeShopContainer::mainButtons)
        .Field("mainObject", &ChargeShopContainer::mainObject)
        .Field("objDestroy", &ChargeShopContainer::objDestroy);
    // "OnPurchase" is bound to OnPurchaseEntry, since an entry sends its node and not its record.
    // ListItems gives this name to the entries as text.
    t.Call<ChargeShopContainer, engine::Node*>("OnSelectedMainTab", &ChargeShopContainer::OnSelectedMainTab)
        .Call<ChargeShopContainer, engine::Node*>("OnPurchase", &ChargeShopContainer::OnPurchaseEntry)
        .Call("OnClose", &ChargeShopContainer::OnClose)
        .Call("SuccessPurchase", &ChargeShopContainer::SuccessPurchase)
        .Call("FailPurchase", &ChargeShopContainer::FailPurchase)
        .Call("CancelPurchase", &ChargeShopContainer::CancelPurchase)
        .Call<ChargeShopContainer, std::string>("EndCloudSave", &ChargeShopContainer::EndCloudSave)
        .Call("UpdateUserCoin", &ChargeShopContainer::UpdateUserCoin);
}

ChargeShopContainer* ChargeShopContainer::CreatePopup(engine::Node* parent, ShopData::ChargeType type,
                                                      engine::Node* listener, const std::string& function) {
    engine::Engine& engine = engine::Engine::Current();
    const engine::Node* shopTemplate = engine.resources().LoadPrefab("Prefabs/UI/ChargeShopContainer");
    if (shopTemplate == nullptr) {
        engine::Log::Error("ChargeShopContainer: Prefabs/UI/ChargeShopContainer is missing");
        return nullptr;
    }
    engine::Node* copy = engine.Instantiate(*shopTemplate, parent);
    copy->SetLocalScale(glm::vec3(0.935f, 0.935f, 1.0f));
    auto* shop = copy->GetComponent<ChargeShopContainer>();
    // The last argument makes OnClose destroy this copy instead of only hiding it.
    if (shop != nullptr) shop->SetShopData(type, listener, function, true);
    return shop;
}

void ChargeShopContainer::SetShopData(ShopData::ChargeType type, engine::Node* listener,
                                      const std::string& function, bool destroyOnClose) {
    chargeType = type;
    eventListenerObject = engine::Ref<engine::Node>(listener);
    // OnCashCharge of an entry passes the shop's own string back in, so this can be a
    // self-assignment, which std::string allows.
    listenerFuncName = function;
    objDestroy = destroyOnClose;
    // Switching the main object off and on again gives it a fresh activation even when the shop is
    // already open and only changes its page.
    SetActive(mainObject.get(), false);
    SetActive(node(), true);
    SetActive(mainObject.get(), true);
    MarkPage();
    UpdateUserCoin();
    ListItems();
}

bool ChargeShopContainer::IsOpen() const {
    return node()->activeInHierarchy() && !node()->destroying();
}

void ChargeShopContainer::MarkPage() {
    engine::Node* buttons = mainButtons.get();
    if (buttons == nullptr) return;
    // The enum name of the page doubles as the node name of its button, so a button node with
    // another name is left unselected. OnSelectedMainTab reads the same names the other way round.
    const std::string chosen(EnumName(chargeType));
    for (const auto& child : buttons->children()) {
        const bool on = child->name() == chosen;
        lobby_ui::SetChildActive(child.get(), "SelectedBG", on);
        lobby_ui::SetChildActive(child.get(), "UnSelectedBG", !on);
    }
}

void ChargeShopContainer::OnSelectedMainTab(engine::Node* tab) {
    if (tab == nullptr) return;
    auto parsed = TryParseEnum<ShopData::ChargeType>(tab->name());
    // A name that is no page leaves the page and the list as they were.
    if (!parsed) return;
    chargeType = *parsed;
    MarkPage();
    ListItems();
}

void ChargeShopContainer::ListItems() {
    ui::Grid* grid = itemGrid.get();
    if (grid == nullptr) return;
    engine::Engine& engine = engine::Engine::Current();
    // The old entries go first, so a missing prefab leaves an empty page and not the packs of the
    // page before.
    lobby_ui::DestroyChildren(grid->node());
    const engine::Node* entryTemplate = engine.resources().LoadPrefab("Prefabs/UI/ChargeItemContainer");
    if (entryTemplate == nullptr) {
        engine::Log::Error("ChargeShopContainer: Prefabs/UI/ChargeItemContainer is missing");
        return;
    }
    for (const auto& [key, record] : GameDataBase::GetInstance()->shopDatase) {
        if (!record || record->type != chargeType || !record->isShow) continue;
        engine::Node* entry = engine.Instantiate(*entryTemplate, grid->node());
        entry->SetLocalScale(glm::vec3(1.0f));
        if (auto* item = entry->GetComponent<ChargeItemContainer>())
            item->SetItem(*record, node(), "OnPurchase");
    }
    // The grid is laid out once after the loop, and the scroll position is reset after that, when
    // the entries have their places.
    grid->Reposition();
    if (scrollView) scrollView->ResetPosition();
}

void ChargeShopContainer::UpdateUserCoin() {
    const UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    if (goldLabel) goldLabel->SetText(FormatInteger(user->gold, "#,##0"));
    if (cashLabel) cashLabel->SetText(FormatInteger(user->cash, "#,##0"));
}

void ChargeShopContainer::OnPurchaseEntry(engine::Node* entry) {
    auto* item = entry != nullptr ? entry->GetComponent<ChargeItemContainer>() : nullptr;
    // A node without the component gives a null record, on which OnPurchase clears the pending
    // pack and stops.
    OnPurchase(item != nullptr ? item->shopData : nullptr);
}

void ChargeShopContainer::OnPurchase(const ShopData* shopData) {
    // From here the pack counts as pending. The branches that do not reach the store set it back
    // to null, because OnClose takes a non-null value to mean that the store is still being asked.
    purchaseShopData = shopData;
    if (shopData == nullptr) return;
    if (InOnlineMatch()) {
        purchaseShopData = nullptr;
        Notice(Str("UI_MultiplayingItemCanNotBuyDesc"));
        return;
    }
    UserInfo* user = Common::mainUserInfo.get();
    if (shopData->type == ShopData::ChargeType::_Gold) {
        purchaseShopData = nullptr;
        if (user == nullptr) return;
        // Dia is checked again here: the balance may have changed since the question was asked.
        if (!shop_rules::BuyGoldPack(*user, *shopData)) {
            Notice(Str("UI_NotEnoughCashDesc"));
            return;
        }
        // A signed-in player gets the success message from EndCloudSave, others get it right away.
        // The balances are refreshed below in both cases without waiting for the save.
        if (LobbySeams::IsSignedIn())
            LobbySeams::CloudSave(node(), "EndCloudSave", true);
        else
            Notice(Str("UI_BuyDialogSuccess"));
        RefreshLobby();
        UpdateUserCoin();
        return;
    }
    // The flag goes up before the store is called, so that a report arriving during the call can
    // still lower it. Raised afterwards, it would stay up.
    GameManager::Instance()->isPurchasing = true;
    if (!platform::Purchases::Get().Purchase(shopData->itemId)) FailPurchase();
}

void ChargeShopContainer::SuccessPurchase() {
    // The store has answered, so nothing is pending any more. With a signed-in player isPurchasing
    // stays raised until EndCloudSave lowers it.
    purchaseShopData = nullptr;
    if (LobbySeams::IsSignedIn()) {
        LobbySeams::CloudSave(node(), "EndCloudSave", true);
        return;
    }
    PurchaseOver();
    Notice(Str("UI_BuyDialogSuccess"));
    RefreshLobby();
    UpdateUserCoin();
}

void ChargeShopContainer::EndCloudSave(std::string endCloudSaveResultDesc) {
    // This also ends the save after a gold pack, which did not raise the flag; lowering it then
    // changes nothing.
    PurchaseOver();
    Notice(Str("UI_BuyDialogSuccess") + " \n" + endCloudSaveResultDesc);
    RefreshLobby();
    UpdateUserCoin();
}

void ChargeShopContainer::FailPurchase() {
    PurchaseOver();
    purchaseShopData = nullptr;
    Notice(Str("UI_PurchaseFail"));
}

void ChargeShopContainer::CancelPurchase() {
    PurchaseOver();
    purchaseShopData = nullptr;
    Notice(Str("UI_PurchaseCancel"));
}

void ChargeShopContainer::OnClose() {
    // A shop that closes while the store is still asked leaves no purchase flag behind.
    if (purchaseShopData != nullptr) PurchaseOver();
    purchaseShopData = nullptr;
    SetActive(node(), false);
    // The listener is told before the node is destroyed, while this component's fields can still
    // be read. An empty call name means that nobody wants to know.
    engine::Node* listener = eventListenerObject.get();
    if (listener != nullptr && !listenerFuncName.empty()) engine::SendMessage(listener, listenerFuncName);
    if (objDestroy) engine::Engine::Current().Destroy(node());
}

}  // namespace rr
