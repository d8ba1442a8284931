/*
 * Plays a round of shopping against a real profile and the local test store: buy dia, turn dia
 * into gold, buy and equip a rifle, play with it, repair it. Each step calls the handlers of the
 * lobby's views, answers the message boxes they open and prints the balances. Matches replace the
 * lobby scene, so the lobby and its views are opened again after playing and older pointers to
 * them must not be used. The first step that cannot go on ends the round.
 */
#include "app/ShopAutoplay.h"

#include <cstdio>
#include <memory>

#include "app/DataFolder.h"
#include "app/Demo.h"
#include "boot/InappListener.h"
#include "boot/VantrelScene.h"
#include "core/Common.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "lobby/ChargeItemContainer.h"
#include "lobby/ChargeShopContainer.h"
#include "lobby/EquipmentViewContainer.h"
#include "lobby/ItemIconContainer.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PackageShopContainer.h"
#include "lobby/PopupDialogController.h"
#include "lobby/PromotionPopup.h"
#include "lobby/ShopRules.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/services/LocalPurchases.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "ui/Grid.h"

namespace rr::app {
namespace {

void PrintState(const char* step) {
    const UserInfo& user = *Common::mainUserInfo;
    const int rifle = user.currentRiffleIndex;
    // An index without a durability entry prints -1. A negative index becomes a huge size_t in the
    // cast and takes the same way out.
    const int durability =
        static_cast<std::size_t>(rifle) < user.riffleDurability.size() ? user.riffleDurability[rifle] : -1;
    std::printf("%-14s %7d gold %5d dia | rifle %d (durability %d), bullet %d, gear %d | level %d\n", step,
                user.gold, user.cash, rifle, durability, user.currentBulletIndex, user.currentArmIndex,
                user.level);
}

// Answers every open message box as a player reading it would: OK.
void ConfirmPopups(engine::Engine& engine) {
    // The boxes are gathered before any is answered, because OnConfirm may change the node tree
    // being walked. A box opened by one of these answers is not in the list and waits for the next
    // call.
    std::vector<PopupDialogController*> open;
    for (const auto& root : engine.roots())
        for (auto* popup : root->GetComponentsInChildren<PopupDialogController>())
            if (!popup->node()->destroying()) open.push_back(popup);
    for (PopupDialogController* popup : open)
        popup->OnConfirm();
}

// Takes the last box in tree order, skipping those on their way out, as the question the latest
// click raised. Null when none is open.
PopupDialogController* LastPopup(engine::Engine& engine) {
    PopupDialogController* last = nullptr;
    for (const auto& root : engine.roots())
        for (auto* popup : root->GetComponentsInChildren<PopupDialogController>())
            if (!popup->node()->destroying()) last = popup;
    return last;
}

// Loads the scene anew at each call, so a lobby pointer from an earlier call is stale afterwards.
// Null when the scene or its controller is not there.
MainLobbyController* OpenLobby(engine::Engine& engine, platform::HeadlessPlatform& platform) {
    if (!engine.LoadScene("1_Lobby")) return nullptr;
    platform.Frames(2);
    // A package shop drawn at the start and the publisher's promotion are closed, as a player not buying
    // would.
    if (MainLobbyController* lobby = engine.FindObjectOfType<MainLobbyController>()) {
        if (PromotionPopup* promotion = lobby->ShownPromotion()) promotion->OnClose();
        platform.Frames(2);
        if (lobby->packageShopContainer) lobby->packageShopContainer->OnClose();
        return lobby;
    }
    return nullptr;
}

ChargeItemContainer* FirstOffer(ChargeShopContainer& shop) {
    // Entries being destroyed can still be among the children after a tab change, so they are
    // skipped along with the hidden ones.
    for (const auto& child : shop.itemGrid->node()->children())
        if (child->activeSelf() && !child->destroying())
            if (auto* entry = child->GetComponent<ChargeItemContainer>()) return entry;
    return nullptr;
}

// Opens the tab first and then the sub tab, which is found by its name among the buttons. Returns
// null when the lobby has no such view.
EquipmentViewContainer* OpenEquipment(engine::Engine& engine, MainLobbyController& lobby, const char* sub) {
    lobby.SelectedMainLobbyButton(engine.FindNode("UI Root/BottomAnchor/Equipment"));
    auto* view = lobby.equipmentViewContainer
                     ? lobby.equipmentViewContainer->GetComponent<EquipmentViewContainer>()
                     : nullptr;
    if (view != nullptr) view->OnSelectedSubTab(view->subTabButtons->Find(sub));
    return view;
}

// The icons are named after their item's index, so rifle 3 is the child called "3". Null when the
// open sub tab does not show that item.
engine::Node* IconOf(EquipmentViewContainer& view, int index) {
    for (const auto& child : view.itemGrid->node()->children())
        if (child->name() == std::to_string(index) && child->activeSelf() && !child->destroying())
            return child.get();
    return nullptr;
}

// Plays the player's frontier stage with the aim bot; true when it reached its end.
bool PlayFrontier(engine::Engine& engine, platform::HeadlessPlatform& platform, const Options& options) {
    // Kept before the match, since clearing the stage can move currentStageIndex and the message
    // below should name the stage that was played.
    const int number = Common::mainUserInfo->currentStageIndex + 1;
    if (!StartStage(engine, number)) return false;
    if (!platform.RunUntil(
            [] {
                InGameManager* match = Common::InGmaeManager.get();
                return match != nullptr && match->isGameStart && match->isGamePlaying;
            },
            60 * 30))
        return false;
    AimBot bot(platform, options.seed);
    bot.aimError = 0.01f;
    // True only says that the match ended within 36000 frames; a failed stage counts as played
    // too.
    const bool ended = bot.PlayToEnd(60 * 60 * 10);
    platform.Frames(60 * 12);  // the result panel counts the reward up and saves it
    std::printf("stage %d played\n", number);
    return ended;
}

int Shop(engine::Engine& engine, platform::HeadlessPlatform& platform, const Options& options) {
    Prefs::Initialize();
    // The game data and the profile are loaded before the lobby opens, as its views and PrintState
    // read them.
    GameDataBase* data = GameDataBase::GetInstance();
    data->LoadData();
    Common::mainUserInfo = std::make_shared<UserInfo>();
    Common::mainUserInfo->LoadData();
    platform::Purchases& purchases = platform::Purchases::Get();
    // A store that is already initialised is left as it is.
    if (!purchases.isInitialized())
        purchases.Initialize(VantrelScene::INAPP_PIDS(), VantrelScene::INAPP_PIDS_NO_CUNSUME(),
                             std::make_shared<InappListener>());
    // The steps below set the store's next outcome and confirm its panel, which only the local
    // test store offers.
    auto* store = dynamic_cast<platform::LocalPurchases*>(&purchases);
    if (store == nullptr) {
        std::printf("shop: this build's store is not the local test store\n");
        return 1;
    }
    MainLobbyController* lobby = OpenLobby(engine, platform);
    if (lobby == nullptr) return 1;
    PrintState("start");

    // A dia pack on the local store, confirmed on its panel.
    lobby->OpenChargeShop(ShopData::ChargeType::_Dia);
    ChargeItemContainer* dia = FirstOffer(*lobby->chargeShopContainer);
    if (dia == nullptr) return 1;
    // Has to be set before the click: the purchase then stops at the store's question, which
    // isConfirming checks, and goes on only with ConfirmBuy.
    store->nextOutcome = platform::LocalPurchases::Outcome::AskPlayer;
    dia->OnClickBuyItem();
    if (!store->isConfirming()) {
        std::printf("shop: the store asked nothing\n");
        return 1;
    }
    store->ConfirmBuy();
    platform.Frames(2);
    ConfirmPopups(engine);
    std::printf("bought %s on the test store\n", dia->shopData->itemId.c_str());
    PrintState("dia pack");

    // A gold pack for dia.
    lobby->chargeShopContainer->OnSelectedMainTab(lobby->chargeShopContainer->mainButtons->Find("_Gold"));
    ChargeItemContainer* gold = FirstOffer(*lobby->chargeShopContainer);
    if (gold == nullptr) return 1;
    gold->OnClickBuyItem();
    // The first answer accepts the question; ConfirmPopups, two frames later, clears whatever
    // notice followed it.
    if (PopupDialogController* question = LastPopup(engine)) question->OnConfirm();
    platform.Frames(2);
    ConfirmPopups(engine);
    lobby->chargeShopContainer->OnClose();
    PrintState("gold pack");

    // The next rifle: the cheapest not yet owned; stages first while its level is not reached.
    int next = -1;
    // Takes the first unowned key in the table's own order and passes over key 0.
    for (const auto& [key, rifle] : data->rifleDatase)
        if (key > 0 && !shop_rules::IsOwned(*Common::mainUserInfo, MainMenuTab::Rifle, key)) {
            next = key;
            break;
        }
    if (next < 0) {
        std::printf("shop: every rifle is owned already\n");
        return 0;
    }
    const RifleData& rifle = *data->GetRifleData(next);
    // At most ten stages are played for the level. If it is still too low after that, the purchase
    // below is refused and reported.
    for (int tries = 0; Common::mainUserInfo->level < rifle.limitLevel && tries < 10; ++tries) {
        if (!PlayFrontier(engine, platform, options)) return 1;
        PrintState("played");
    }
    lobby = OpenLobby(engine, platform);
    if (lobby == nullptr) return 1;
    // A rifle with a gold price is looked for under Standard, one whose gold price is 0 under
    // Premium.
    EquipmentViewContainer* view = OpenEquipment(engine, *lobby, rifle.gold != 0 ? "Standard" : "Premium");
    engine::Node* icon = view != nullptr ? IconOf(*view, next) : nullptr;
    if (icon == nullptr) return 1;
    view->OnSelectedItem(icon);
    view->OnSelectedItem(icon);  // the second tap asks to buy
    // The function name on the box tells the purchase question from a notice that refuses it; only
    // the question counts as a way to buy.
    if (PopupDialogController* question = LastPopup(engine);
        question != nullptr && question->confirmEventFuncName == "BuyItem") {
        question->OnConfirm();
        platform.Frames(2);
        ConfirmPopups(engine);
    } else {
        std::printf("shop: rifle %d cannot be bought (level %d of %d, %d gold of %d)\n", next,
                    Common::mainUserInfo->level, rifle.limitLevel, Common::mainUserInfo->gold, rifle.gold);
        ConfirmPopups(engine);
        return 1;
    }
    // Comes before the next stage, which is meant to be played with this rifle.
    view->SetEquipItem();
    PrintState("rifle bought");

    if (!PlayFrontier(engine, platform, options)) return 1;
    PrintState("played");

    lobby = OpenLobby(engine, platform);
    if (lobby == nullptr) return 1;
    // The rifle is now looked for under Owned, by the same index as in the shop.
    view = OpenEquipment(engine, *lobby, "Owned");
    icon = view != nullptr ? IconOf(*view, next) : nullptr;
    if (icon == nullptr) return 1;
    view->OnSelectedItem(icon);
    view->OnRifleRepair();
    if (PopupDialogController* question = LastPopup(engine);
        question != nullptr && question->confirmEventFuncName == "RifleRepair")
        question->OnConfirm();
    else
        std::printf("shop: nothing to repair (price %d)\n", view->rifleRepairPrice);
    platform.Frames(2);
    ConfirmPopups(engine);
    PrintState("repaired");
    return 0;
}

}  // namespace

int PlayShop(const Options& options) {
    RegisterAllComponents();
    engine::Engine engine;
    engine.random().Seed(options.seed);
    platform::HeadlessPlatform platform(engine);
    platform.SetScreenSize(540, 960);
    const int status = Shop(engine, platform, options);
    PrintStoreNotices(engine);
    // A nonzero save status replaces the result of the round, so a profile that was not saved is
    // reported even after a good run.
    if (int saveStatus = SaveStatus(engine)) return saveStatus;
    return status;
}

}  // namespace rr::app
