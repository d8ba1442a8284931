/*
 * Drives the shipped lobby's shops, promotion popup and equipment view inside a running engine, by
 * calling their handlers or by sending taps and back keys. The fixture loads the game data,
 * creates a fresh user and installs a local store whose next answer a test chooses beforehand. A
 * purchase goes from a shop entry to the store and back to the user's balance, which the tests
 * compare with the labels and popups. Much of this state is static and outlives a test, so the
 * fixture sets it before and clears part of it after. Most effects are read only after a frame has
 * run.
 */
#include <gtest/gtest.h>

#include "boot/InappListener.h"
#include "boot/VantrelScene.h"
#include "core/Common.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Animation.h"
#include "engine/Paths.h"
#include "lobby/ChargeItemContainer.h"
#include "lobby/ChargeShopContainer.h"
#include "lobby/EquipmentViewContainer.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PackageItemContainer.h"
#include "lobby/PackageShopContainer.h"
#include "lobby/PopupDialogController.h"
#include "lobby/PromotionPopup.h"
#include "lobby/SettingContainer.h"
#include "lobby/UiInputLock.h"
#include "match/MatchComponents.h"
#include "match/MatchSeams.h"
#include "platform/services/LocalPurchases.h"
#include "platform/services/ServiceScreen.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"
#include "text/StringDatabase.h"
#include "ui/Grid.h"
#include "ui/Label.h"

namespace rr::test {
namespace {

// The shipped lobby with the game's own purchase service (the local store, its receipts in the test's data
// folder) and the listener that grants what it reports.
class ShopFlow : public EngineTest {
  protected:
    // Everything here has to be ready before a test calls OpenLobby: the component types, the data
    // tables, the user and the store are what the scene works with.
    ShopFlow() {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
        platform.SetScreenSize(720, 1280);
        Prefs::Initialize();
        GameDataBase::GetInstance()->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->Init();
        Common::isRandomShowedMainMenu = true;
        PromotionPopup::_isPopupShowed = true;  // no promotion unless a test asks for it
        UiInputLock::ResetOnLoad();
        // GameManager is one instance for the whole process, so a mode left by an earlier test is
        // overwritten.
        GameManager::Instance()->gamePlayMode = GamePlayMode::Size;
        auto local = std::make_unique<platform::LocalPurchases>(dataDir / "receipts.json");
        // A plain pointer kept for the tests, taken before the move below empties local. Ownership
        // goes to Purchases, so it is good only while that service stays installed.
        store = local.get();
        store->Initialize(VantrelScene::INAPP_PIDS(), {}, std::make_shared<InappListener>());
        platform::Purchases::Install(std::move(local));
    }
    // Runs before the base class is torn down, so the static references to the user and the lobby
    // are dropped first and do not leak into the next test.
    ~ShopFlow() override {
        Common::mainUserInfo.reset();
        Common::isRandomShowedMainMenu = false;
        MainLobbyController::_instance = {};
        UiInputLock::ResetOnLoad();
    }
    // Returns null when the scene cannot be loaded or holds no controller, so callers assert on
    // it. The frame lets the lobby's start run first. Calling it again loads the lobby anew, and
    // pointers into the earlier one must not be used after that.
    MainLobbyController* OpenLobby() {
        if (!engine.LoadScene("1_Lobby")) return nullptr;
        Frame();
        return engine.FindObjectOfType<MainLobbyController>();
    }
    // Each live popup met overwrites the one before, so the last in the walk over the roots wins.
    // Popups already being destroyed are passed over, as they can still hang in the tree. Null
    // when there is none.
    PopupDialogController* LastPopup() const {
        PopupDialogController* last = nullptr;
        for (const auto& node : engine.roots())
            for (auto* popup : node->GetComponentsInChildren<PopupDialogController>())
                if (!popup->node()->destroying()) last = popup;
        return last;
    }
    std::string LastText() const {
        PopupDialogController* popup = LastPopup();
        // The placeholder turns a missing popup into a readable text mismatch instead of a null
        // access.
        return popup != nullptr ? popup->contextLabel->GetText() : "<none>";
    }
    // Looks at direct children only and skips hidden ones and those being destroyed, so entries
    // left from an earlier filling of the grid are not counted.
    template <class Entry>
    std::vector<Entry*> Entries(ui::Grid* grid) const {
        std::vector<Entry*> found;
        for (const auto& child : grid->node()->children())
            if (child->activeSelf() && !child->destroying())
                if (auto* entry = child->GetComponent<Entry>()) found.push_back(entry);
        return found;
    }
    // Matches the index in the shop data, not the position in the grid. It returns null when no
    // shown entry has it, and the callers here use the result unchecked.
    ChargeItemContainer* Offer(ChargeShopContainer* shop, int index) const {
        for (auto* entry : Entries<ChargeItemContainer>(shop->itemGrid.get()))
            if (entry->shopData->index == index) return entry;
        return nullptr;
    }

    platform::LocalPurchases* store = nullptr;
    UserInfo& user() const { return *Common::mainUserInfo; }
};

TEST_F(ShopFlow, DiaPagesShowBonusBadgesAndStorePricesAndAPackIsGrantedOnce) {
    // Set before the lobby opens, so the price is there when the page is filled. Just one pack
    // gets a store price; the others show the fallback.
    store->SetLocalPrices({{"duvelkorn_cash_3000", "TEST 1,00"}});
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->OnChargeButton(engine.FindNode("UI Root/TopAnchor/PlayerPanel/_Dia"));
    ChargeShopContainer* shop = lobby->chargeShopContainer.get();
    ASSERT_TRUE(shop->IsOpen());
    EXPECT_EQ(shop->chargeType, ShopData::ChargeType::_Dia);
    const auto& table = GameDataBase::GetInstance()->shopDatase;
    std::size_t diaPacks = 0;
    // The condition adds 1 for a shown dia pack and 0 for any other, so the expected count follows
    // the data tables instead of a fixed number.
    for (const auto& [key, pack] : table)
        diaPacks += pack->type == ShopData::ChargeType::_Dia && pack->isShow;
    const auto entries = Entries<ChargeItemContainer>(shop->itemGrid.get());
    ASSERT_EQ(entries.size(), diaPacks);
    for (ChargeItemContainer* entry : entries) {
        const ShopData& pack = *entry->shopData;
        SCOPED_TRACE(pack.itemId);
        // The badge is hidden without a bonus, yet the label's text is checked for every pack,
        // hidden or not.
        EXPECT_EQ(entry->bonusValue->activeSelf(), pack.bonus > 0);
        EXPECT_EQ(entry->bonusLabel->GetText(), FormatInteger(pack.bonusValue(), "#,##0"));
        EXPECT_EQ(entry->valueLabel->GetText(), FormatInteger(pack.totalValue(), "#,##0"));
        // The store's own price text wins; the data's reference price stands in where the store has none.
        EXPECT_EQ(entry->priceInAppLabel->GetText(),
                  pack.itemId == "duvelkorn_cash_3000" ? "TEST 1,00" : pack.localPrice);
        // A dia pack is paid through the store, so the label for a price in dia stays off.
        EXPECT_FALSE(entry->priceCashLabel->node()->activeSelf());
    }

    ChargeItemContainer* offer = entries.back();
    const int cash = user().cash;
    // AskPlayer keeps the purchase open until ConfirmBuy, which gives the test a moment to look at
    // the flag in between.
    store->nextOutcome = platform::LocalPurchases::Outcome::AskPlayer;
    offer->OnClickBuyItem();
    EXPECT_TRUE(GameManager::Instance()->isPurchasing) << "the match holds its pause while the store asks";
    ASSERT_TRUE(store->isConfirming());
    store->ConfirmBuy();
    Frame();
    EXPECT_EQ(user().cash, cash + offer->shopData->totalValue());
    EXPECT_FALSE(GameManager::Instance()->isPurchasing);
    EXPECT_EQ(LastText(), StringDatabase::GetString("UI_BuyDialogSuccess"));
    EXPECT_EQ(shop->cashLabel->GetText(), FormatInteger(user().cash, "#,##0"));
    // The store reporting the same receipt again grants nothing more.
    store->DeliverPending();
    // Delivering and restoring are two ways for a receipt to come back, and neither may add to the
    // balance a second time.
    store->Restore();
    EXPECT_EQ(user().cash, cash + offer->shopData->totalValue());
}

// Both outcomes are tried on the same offer in the same open shop, so anything the cancelled
// purchase left behind would show up in the failed one.
TEST_F(ShopFlow, CancelledAndFailedPurchasesSaySoAndReleaseThePurchaseFlag) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->OpenChargeShop(ShopData::ChargeType::_Dia));
    ChargeShopContainer* shop = lobby->chargeShopContainer.get();
    const int cash = user().cash;
    struct Case {
        platform::LocalPurchases::Outcome outcome;
        const char* text;
    };
    for (const Case& c : {Case{platform::LocalPurchases::Outcome::Cancel, "UI_PurchaseCancel"},
                          Case{platform::LocalPurchases::Outcome::Fail, "UI_PurchaseFail"}}) {
        SCOPED_TRACE(c.text);
        store->nextOutcome = c.outcome;
        Offer(shop, 0)->OnClickBuyItem();
        Frame();
        EXPECT_FALSE(GameManager::Instance()->isPurchasing);
        EXPECT_EQ(LastText(), StringDatabase::GetString(c.text));
        // The shop forgets which pack was being bought, so a later answer cannot be taken for this
        // one.
        EXPECT_EQ(shop->purchaseShopData, nullptr);
        EXPECT_EQ(user().cash, cash);
    }
    // A shop closed while the store still asks leaves no flag behind.
    store->nextOutcome = platform::LocalPurchases::Outcome::AskPlayer;
    Offer(shop, 0)->OnClickBuyItem();
    ASSERT_TRUE(GameManager::Instance()->isPurchasing);
    // Closing the shop has to drop the flag by itself, since no answer from the store has arrived
    // yet.
    shop->OnClose();
    EXPECT_FALSE(GameManager::Instance()->isPurchasing);
    // Answers the question still open in the store, after the shop that asked it has closed.
    store->ConfirmCancel();
}

// Gold is paid for in dia, so this path goes through the game's own question and never asks the
// store.
TEST_F(ShopFlow, AGoldPackCostsItsDiaAndShortDiaLeadsToTheDiaPage) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->OpenChargeShop(ShopData::ChargeType::_Gold));
    ChargeShopContainer* shop = lobby->chargeShopContainer.get();
    auto entries = Entries<ChargeItemContainer>(shop->itemGrid.get());
    ASSERT_FALSE(entries.empty());
    ChargeItemContainer* pack = entries.front();
    const ShopData& record = *pack->shopData;
    EXPECT_EQ(pack->priceCashLabel->GetText(), FormatInteger(record.price, "#,##0"));

    // One short of the price is the closest refusal: for a price of 300 the user holds 299 here
    // and exactly 300 further down, which must be enough and leave 0.
    user().cash = record.price - 1;
    pack->OnClickBuyItem();
    // The name of the confirm handler tells which question opened, whatever the language of its
    // text.
    ASSERT_EQ(LastPopup()->confirmEventFuncName, "OnCashCharge");
    LastPopup()->OnConfirm();
    Frame();
    EXPECT_EQ(shop->chargeType, ShopData::ChargeType::_Dia);

    shop->OnSelectedMainTab(shop->mainButtons->Find("_Gold"));
    // Looked up again because the page was changed twice, and the entry found earlier need not
    // exist any more.
    pack = Entries<ChargeItemContainer>(shop->itemGrid.get()).front();
    user().cash = record.price;
    // A start other than 0 tells adding from overwriting: a pack of 1000 must give 1005, not 1000.
    user().gold = 5;
    pack->OnClickBuyItem();
    // The handler is found by this string, so its spelling has to match the method's name exactly.
    ASSERT_EQ(LastPopup()->confirmEventFuncName, "ByuItem");
    EXPECT_EQ(LastText(), FormatText(StringDatabase::GetString("UI_ShopBuyGoldDesc"),
                                     {FormatInteger(record.totalValue(), "#,##0")}));
    PopupDialogController* question = LastPopup();
    question->OnConfirm();
    Frame();
    EXPECT_EQ(user().cash, 0);
    EXPECT_EQ(user().gold, 5 + record.totalValue());
    // The same question answered again: dia is checked again, nothing changes.
    pack->ByuItem();
    // The first answer used up all the dia, so the repeat fails on the balance check, and gold
    // must not rise either.
    EXPECT_EQ(user().cash, 0);
    EXPECT_EQ(user().gold, 5 + record.totalValue());
}

TEST_F(ShopFlow, APackageIsBoughtOnceAndTheShopClosesWhenNothingIsLeft) {
    // Makes this a returning player's visit; the package shop stays closed on a first one.
    Prefs::SetBoolean(PrefsKeys::isFirstPlay, false);
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    PackageShopContainer* packages = lobby->packageShopContainer.get();
    ASSERT_NE(packages, nullptr);
    ASSERT_TRUE(packages->PackageShopInitialize(1));
    auto entries = Entries<PackageItemContainer>(packages->itemGrid.get());
    ASSERT_FALSE(entries.empty());
    const PackageData& first = *entries.front()->packageData;
    EXPECT_EQ(entries.front()->packageTitleLabel->GetText(),
              StringDatabase::GetString("PACKAGE_TITLE_" + std::to_string(first.index)));
    const int gold = user().gold;
    // Buy completes the purchase without a question, so no ConfirmBuy is needed.
    store->nextOutcome = platform::LocalPurchases::Outcome::Buy;
    entries.front()->OnClickBuyItem();
    Frame();
    // The package's own index picks the flag, not its place in the grid.
    EXPECT_TRUE(user().package[static_cast<std::size_t>(first.index)]);
    EXPECT_EQ(user().gold, gold + first.goldvalue);
    EXPECT_EQ(LastText(), StringDatabase::GetString("UI_BuyDialogSuccess"));
    // The list taken before the purchase is used only for its size here; its pointers may no
    // longer be valid once the grid has changed.
    EXPECT_EQ(Entries<PackageItemContainer>(packages->itemGrid.get()).size(), entries.size() - 1);
    // Bought already: the notice, no second purchase.
    packages->OnPurchase(&first);
    // OnPurchase is called directly, because a bought package has no entry left to click.
    EXPECT_EQ(LastText(), StringDatabase::GetString("UI_ReBuyPackageDesc"));
    EXPECT_EQ(user().gold, gold + first.goldvalue);

    // auto&& also binds to the proxy objects that a std::vector<bool> hands out, where auto& would
    // not compile.
    for (auto&& bought : user().package)
        bought = true;
    // Setting the flags alone changes nothing on screen; the shop has to be set up again to find
    // that nothing is left and close.
    packages->SetPackageShop();
    EXPECT_FALSE(packages->IsOpen());
}

TEST_F(ShopFlow, ThePackageShopStaysAwayOnAFirstVisitEvenOnADrawThatShowsItLater) {
    // A seed whose lobby draw shows the package shop to a returning player.
    std::optional<std::uint32_t> showing;
    // Stops at the first seed that opens the shop: if 1 to 6 do not and 7 does, showing is 7. The
    // flag is cleared on each pass so that every try counts as a returning visit.
    for (std::uint32_t seed = 1; seed <= 200 && !showing; ++seed) {
        Prefs::SetBoolean(PrefsKeys::isFirstPlay, false);
        engine.random().Seed(seed);
        MainLobbyController* lobby = OpenLobby();
        ASSERT_NE(lobby, nullptr);
        if (lobby->packageShopContainer->IsOpen()) showing = seed;
    }
    // Without such a seed the second half would pass for the wrong reason, the draw rather than
    // the first visit.
    ASSERT_TRUE(showing.has_value());
    // The same draw on a new install's first visit.
    Prefs::SetBoolean(PrefsKeys::isFirstPlay, true);
    // Seeded right before the lobby opens, as in the search, so both visits start from the same
    // random state and differ only in the flag.
    engine.random().Seed(*showing);
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(lobby->packageShopContainer->IsOpen());
    // The default given is true, so a value that was never stored fails here too.
    EXPECT_FALSE(Prefs::GetBoolean(PrefsKeys::isFirstPlay, true)) << "the next visit is no first one";
}

TEST_F(ShopFlow, ThePromotionShowsOncePerProcessAndItsCloseButtonWorksUnderItsLock) {
    // Undoes the fixture's setting, which otherwise keeps the promotion away.
    PromotionPopup::_isPopupShowed = false;
    Prefs::SetBoolean(PrefsKeys::isFirstPlay, false);
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    PromotionPopup* shown = lobby->ShownPromotion();
    ASSERT_NE(shown, nullptr) << "the lobby's start opens it";
    engine::Node* first = shown->node();
    // One lock is held while the promotion is open, and it is what makes the rest of the screen
    // ignore taps.
    EXPECT_EQ(UiInputLock::lockCount(), 1);
    // The rest of the screen is held: the settings button does nothing.
    platform.Tap(
        platform::ServiceScreen::ScreenPoint(*engine.FindNode("UI Root/TopRightAnchor/SettingButton")));
    Frames(3);
    EXPECT_FALSE(lobby->settingContainer->IsShown());
    // Its own close button still answers.
    platform.Tap(platform::ServiceScreen::ScreenPoint(*first->Find("CloseButton")));
    Frames(3);
    EXPECT_FALSE(first->activeInHierarchy());
    // Back to zero, or the lobby would stay deaf to taps after the popup has gone.
    EXPECT_EQ(UiInputLock::lockCount(), 0);
    EXPECT_EQ(lobby->ShownPromotion(), nullptr);
    // Now the screen answers again.
    platform.Tap(
        platform::ServiceScreen::ScreenPoint(*engine.FindNode("UI Root/TopRightAnchor/SettingButton")));
    Frames(3);
    EXPECT_TRUE(lobby->settingContainer->IsShown());

    // Back in the lobby later in the same run: no promotion, and another copy hides itself at once.
    lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->ShownPromotion(), nullptr) << "once per process";
    const engine::Node* prefab = engine.resources().LoadPrefab("Prefabs/UI/PromotionPopup");
    ASSERT_NE(prefab, nullptr);
    // Created straight from the prefab, past the lobby's own decision, so this tests the check
    // inside the popup itself.
    engine::Node* second = engine.Instantiate(*prefab, engine.FindNode("UI Root"));
    Frame();
    EXPECT_FALSE(second->activeInHierarchy()) << "once per process";
    // A copy that hides itself at once must not leave a lock behind.
    EXPECT_EQ(UiInputLock::lockCount(), 0);
}

TEST_F(ShopFlow, ThePromotionLeavesANewInstallsFirstVisitAloneAndTheBackKeyClosesIt) {
    PromotionPopup::_isPopupShowed = false;
    Prefs::SetBoolean(PrefsKeys::isFirstPlay, true);
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->ShownPromotion(), nullptr) << "a new install's first visit shows the game";
    EXPECT_EQ(UiInputLock::lockCount(), 0);
    // Opening the lobby has cleared isFirstPlay by now, so that flag no longer holds the promotion
    // back. Resetting _isPopupShowed below is what lets it appear again.
    lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->ShownPromotion(), nullptr) << "the run that began as a first visit has had its turn";

    // A later run: the back key closes the promotion before anything else, and no quit question opens.
    PromotionPopup::_isPopupShowed = false;
    lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->ShownPromotion(), nullptr);
    platform.PressBack();
    Frames(2);
    EXPECT_EQ(lobby->ShownPromotion(), nullptr);
    EXPECT_EQ(UiInputLock::lockCount(), 0);
    // The same key press must not also reach the lobby, which would open the quit question behind
    // the closing promotion.
    EXPECT_EQ(LastPopup(), nullptr);
    platform.PressBack();
    Frames(2);
    ASSERT_NE(LastPopup(), nullptr) << "the next back key asks to quit";
}

// The models need the whole game's component types (a bullet model carries its flight), so this is here.
TEST_F(ShopFlow, EachKindShowsItsModelOnItsPointWithThePointsClip) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->SelectedMainLobbyButton(engine.FindNode("UI Root/BottomAnchor/Equipment"));
    Frame();
    // The view is built for the open Equipment page, so the button press and a frame have to come
    // first.
    auto* view = lobby->equipmentViewContainer->GetComponent<EquipmentViewContainer>();
    ASSERT_NE(view, nullptr);
    struct Case {
        MainMenuTab tab;
        engine::Node* point;
        const char* clip;
        const char* prefix;
    };
    // The points are fetched once and compared by address below, so the view must keep the same
    // nodes while the tabs change.
    const Case cases[] = {
        {MainMenuTab::Rifle, view->rifleViewModelPoint.get(), "Rifle_ModelPointsAnimation", "rifle_"},
        {MainMenuTab::Bullet, view->bulletViewModelPoint.get(), "Bullet_ModelPointsAnimation", "bullet_"},
        {MainMenuTab::Gear, view->gearViewModelPoint.get(), "Gear_ModelPointsAnimation", "gear_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        view->SelectMainTab(c.tab);
        // Choosing the sub tab after the main tab fills the list again, and the frame lets the new
        // model settle before it is read.
        view->OnSelectedSubTab(view->subTabButtons->Find("Owned"));
        Frame();
        engine::Node* model = view->nowModelInView.get();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->parent(), c.point);
        // rfind with position 0 tests how the name begins, so any model of the kind passes
        // whichever one the user owns.
        EXPECT_EQ(model->name().rfind(c.prefix, 0), 0u) << model->name();
        auto* points = c.point->GetComponent<engine::Animation>();
        ASSERT_NE(points, nullptr);
        EXPECT_TRUE(points->IsPlaying(c.clip));
        for (const Case& other : cases) {
            if (other.point != c.point) {
                EXPECT_FALSE(other.point->activeSelf()) << "one model at a time";
            }
        }
        // Only a gear model is expected to carry an animation of its own, played besides the clip
        // on its point.
        if (c.tab == MainMenuTab::Gear) {
            auto* own = model->GetComponent<engine::Animation>();
            ASSERT_NE(own, nullptr);
            EXPECT_TRUE(own->IsPlaying("Store"));
        }
    }
    // The earlier models were destroyed.
    EXPECT_TRUE(view->rifleViewModelPoint->children().empty());
    // The gear point is left out, because gear was the last tab and its model is still shown.
    EXPECT_TRUE(view->bulletViewModelPoint->children().empty());
}

// No lobby is opened here: two bare nodes serve as parent and listener, so the view and the shop
// have to work without one.
TEST_F(ShopFlow, TheMatchOpensTheEquipmentViewOnTheTabItAsksFor) {
    engine::Node* parent = engine.CreateNode("Popups");
    engine::Node* listener = engine.CreateNode("Match");
    engine::Node* view =
        MatchSeams::OpenEquipmentView(parent, listener, "OnCloseChangeItem", MainMenuTab::HelpItem);
    ASSERT_NE(view, nullptr);
    Frame();
    auto* equipment = view->GetComponent<EquipmentViewContainer>();
    ASSERT_NE(equipment, nullptr);
    // HelpItem has to come from the argument, so the tab asked for is carried through to the view.
    EXPECT_EQ(equipment->currentMainTab, MainMenuTab::HelpItem);
    EXPECT_TRUE(equipment->helpItemGroup->activeInHierarchy());
    EXPECT_TRUE(equipment->closeButton->activeInHierarchy());
    EXPECT_TRUE(MatchSeams::HasEquipmentView());
    EXPECT_TRUE(MatchSeams::HasChargeShop());
    engine::Node* shop = MatchSeams::OpenChargeShop(parent);
    ASSERT_NE(shop, nullptr);
    // Read without a frame in between, so the page and objDestroy must already be set when
    // OpenChargeShop returns.
    EXPECT_EQ(shop->GetComponent<ChargeShopContainer>()->chargeType, ShopData::ChargeType::_Dia);
    EXPECT_TRUE(shop->GetComponent<ChargeShopContainer>()->objDestroy);
}

}  // namespace
}  // namespace rr::test
