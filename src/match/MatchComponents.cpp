/*
 * Makes the component types known to the engine by name and connects the match to the modules it
 * does not call directly. RegisterGameComponents is the full start-up path: it registers each
 * module's types, then installs the service links, the online calls, the shop screens and the
 * store report. The connections are small functions stored in MatchSeams, GameManager's links and
 * InappListener. They look up the current engine, manager or sign-in state when called, so they do
 * not depend on what existed when they were installed.
 */
#include "match/MatchComponents.h"

#include "audio/AudioComponents.h"
#include "boot/BootComponents.h"
#include "boot/InappListener.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "data/DataComponents.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "lobby/ChargeShopContainer.h"
#include "lobby/EquipmentViewContainer.h"
#include "lobby/LobbyComponents.h"
#include "lobby/PackageShopContainer.h"
#include "match/DecreaseCountLabel.h"
#include "match/InGameManager.h"
#include "match/IncreaseCountLabel.h"
#include "match/MatchSeams.h"
#include "match/MultiResultController.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/PlayerInfoContainer.h"
#include "match/ScoreGageContainer.h"
#include "match/ServiceLinks.h"
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "match/TargetHPInTimeStageController.h"
#include "match/TargetPointInTimeStageController.h"
#include "net/NetComponents.h"
#include "online/Adapter.h"
#include "online/CloudSaveManager.h"
#include "online/OnlineComponents.h"
#include "online/SocialManager.h"
#include "platform/services/Advertising.h"
#include "profile/ProfileComponents.h"
#include "shooting/ShootingComponents.h"
#include "text/TextComponents.h"
#include "ui/UiComponents.h"

namespace rr {
namespace {

// The equipment view and the currency shop of the lobby module, as the match opens them.
void InstallShopScreens(MatchSeams& seams) {
    // Returns the root of the new copy so that the caller can keep and close it, or null when the
    // prefab cannot be loaded. A prefab without the EquipmentViewContainer component is still
    // instantiated and returned, but gets no popup set-up.
    seams.openEquipmentView = [](engine::Node* parent, engine::Node* listener,
                                 const std::string& function) -> engine::Node* {
        engine::Engine& engine = engine::Engine::Current();
        const engine::Node* view = engine.resources().LoadPrefab("Prefabs/UI/EquipmentViewContainer");
        if (view == nullptr) return nullptr;
        engine::Node* copy = engine.Instantiate(*view, parent);
        if (auto* equipment = copy->GetComponent<EquipmentViewContainer>()) {
            equipment->ShowAsPopup(listener, function);
            equipment->ResetMenu();
        }
        return copy;
    };
    seams.openEquipmentTab = [](engine::Node* view, MainMenuTab tab) {
        // Callers may pass the result of openEquipmentView straight on: a null view, or one
        // without the component, is ignored.
        if (auto* equipment = view != nullptr ? view->GetComponent<EquipmentViewContainer>() : nullptr)
            equipment->SelectMainTab(tab);
    };
    seams.openChargeShop = [](engine::Node* parent) -> engine::Node* {
        // No listener is given, so this popup has nobody to call back. The match gets the node
        // rather than the component and so needs no knowledge of the shop's type.
        ChargeShopContainer* shop =
            ChargeShopContainer::CreatePopup(parent, ShopData::ChargeType::_Dia, nullptr, "");
        return shop != nullptr ? shop->node() : nullptr;
    };
}

// The store's report reaches whichever shop is open: a package to the package shop, a dia pack to the
// currency shop.
void ReportToOpenShop(const std::string& productId, InappListener::Outcome outcome) {
    // A store report can come in while no engine is running. There is no shop to tell then, so it
    // is dropped here.
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine& engine = engine::Engine::Current();
    // The product id alone decides the route: an id found in the package table goes to the package
    // shop, any other id to the currency shop.
    const bool package = GameDataBase::GetInstance()->GetPackageDataByItemID(productId) != nullptr;
    // The parameter is auto because the two shops are separate types that share only the names of
    // these three methods. Null stands for "no open shop" and does nothing.
    auto report = [outcome](auto* shop) {
        if (shop == nullptr) return;
        switch (outcome) {
            case InappListener::Outcome::Granted:
                shop->SuccessPurchase();
                break;
            case InappListener::Outcome::Failed:
                shop->FailPurchase();
                break;
            case InappListener::Outcome::Cancelled:
                shop->CancelPurchase();
                break;
        }
    };
    if (package) {
        auto* shop = engine.FindObjectOfType<PackageShopContainer>();
        // A shop that exists but is closed is turned into null, so it does not react to a purchase
        // it is not showing.
        report(shop != nullptr && shop->IsOpen() ? shop : nullptr);
        return;
    }
    auto* shop = engine.FindObjectOfType<ChargeShopContainer>();
    report(shop != nullptr && shop->IsOpen() ? shop : nullptr);
}

}  // namespace

void RegisterMatchComponents() {
    // The strings are the names by which scene and prefab files refer to these types. Changing one
    // breaks the files that still use the old name, even though the code compiles.
    engine::RegisterComponent<StageControllerBase>("StageControllerBase");
    engine::RegisterComponent<TargetHPInTimeStageController>("TargetHPInTimeStageController");
    engine::RegisterComponent<TargetPointInTimeStageController>("TargetPointInTimeStageController");
    engine::RegisterComponent<ScoreGageContainer>("ScoreGageContainer");
    engine::RegisterComponent<StageInfoTopInfoContainer>("StageInfoTopInfoContainer");
    engine::RegisterComponent<SingleModeTopInfoContainer>("SingleModeTopInfoContainer");
    engine::RegisterComponent<PlayerInfoContainer>("PlayerInfoContainer");
    engine::RegisterComponent<MultiTurnBaseTopInfoContaier>("MultiTurnBaseTopInfoContaier");
    engine::RegisterComponent<IncreaseCountLabel>("IncreaseCountLabel");
    engine::RegisterComponent<DecreaseCountLabel>("DecreaseCountLabel");
    engine::RegisterComponent<InGameManager>("InGameManager");
    engine::RegisterComponent<MultiResultController>("MultiResultController");
    // Hiding the banner goes through a link, so GameManager can ask for it without including the
    // advertising service.
    GameManager::Links().hideBannerAdvert = [] { platform::Advertising::Get().HideBanner(); };
}

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    ui::RegisterUiComponents();
    RegisterCoreComponents();
    RegisterTextComponents();
    RegisterAudioComponents();
    RegisterDataComponents();
    RegisterProfileComponents();
    RegisterLobbyComponents();
    RegisterShootingComponents();
    RegisterOnlineComponents();
    RegisterNetComponents();
    RegisterMatchComponents();
    RegisterBootComponents();
    // From here on nothing is registered; the remaining calls only fill in function slots.
    // InstallOnlineSeams and InstallShopScreens both write to MatchSeams::Installed() but set
    // different members, so neither overwrites the other.
    InstallServiceLinks();
    InstallOnlineSeams();
    // The shops and the equipment view fill every engine's seams from here on.
    InstallShopScreens(MatchSeams::Installed());
    InappListener::Shop() = ReportToOpenShop;
}

void InstallOnlineSeams() {
    MatchSeams& seams = MatchSeams::Installed();
    // Sign-in is asked on every call and not stored, so signing in or out later takes effect
    // without installing the seams again.
    seams.isSignedIn = [] { return Adapter::isSign(); };
    seams.cloudSave = [](engine::Node* listener, const std::string& function, bool isPurchase) {
        // Without a cloud save manager the request is dropped, and the listener gets no message
        // from here.
        if (CloudSaveManager* cloud = CloudSaveManager::Instance())
            cloud->CloudSave(listener, function, isPurchase);
    };
    // Only a signed-in player has boards and achievements to report to.
    seams.updateLeaderBoard = [](GamePlayMode mode) {
        if (Adapter::isSign()) SocialManager::Instance()->UpdateLeaderBoard(mode);
    };
    seams.reevaluateAchievements = [] {
        if (Adapter::isSign()) SocialManager::Instance()->UpdateAchievementDatas();
    };
}

}  // namespace rr
