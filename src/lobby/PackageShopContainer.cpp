/*
 * Lists the packages on show that the player does not own yet, passes a tapped one on for purchase
 * and reports the outcome. SetPackageShop is the hub: the lobby's draw, a finished purchase and a
 * tap on an already owned package run it to rebuild the grid from the user's data, and it closes
 * the shop when nothing is listed. SuccessPurchase, FailPurchase and CancelPurchase end a request
 * and forget the pending package. For a signed-in player the success path goes through a cloud
 * save first, and EndCloudSave then rebuilds the list and shows the message.
 */
#include "lobby/PackageShopContainer.h"

#include "core/Common.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "lobby/LobbySeams.h"
#include "lobby/LobbyUi.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PackageItemContainer.h"
#include "lobby/PopupDialogController.h"
#include "lobby/ShopRules.h"
#include "platform/services/Purchases.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Grid.h"
#include "ui/ScrollView.h"

namespace rr {

using lobby_ui::SetActive;

namespace {

// There is no listener and both callback names are empty, so the OK button only closes the box.
void Notice(std::string_view key) {
    PopupDialogController::Create(StringDatabase::GetString("UI_DialogTitleMessage"),
                                  StringDatabase::GetString(key), PopupType::MB_OK, nullptr, "", "");
}

// The index is checked at both ends before the flag is read. With five flags, index 5 is past the
// end and counts as not bought, as does any package while no user is loaded.
bool Bought(const PackageData& package) {
    const UserInfo* user = Common::mainUserInfo.get();
    return user != nullptr && package.index >= 0 &&
           static_cast<std::size_t>(package.index) < user->package.size() &&
           user->package[static_cast<std::size_t>(package.index)];
}

}  // namespace

void PackageShopContainer::Reflect(engine::TypeBuilder<PackageShopContainer>& t) {
    t.Field("itemGrid", &PackageShopContainer::itemGrid)
        .Field("scrollView", &PackageShopContainer::scrollView)
        .Field("mainObject", &PackageShopContainer::mainObject);
    // The name "OnPurchase" leads to OnPurchaseEntry, which takes the tapped node, not to the
    // method of that name, which takes the data. SetPackageShop and SuccessPurchase pass
    // "OnPurchase" and "EndCloudSave" as strings, so a rename has to be made in both places.
    t.Call<PackageShopContainer, engine::Node*>("OnPurchase", &PackageShopContainer::OnPurchaseEntry)
        .Call("OnClose", &PackageShopContainer::OnClose)
        .Call("SetPackageShop", &PackageShopContainer::SetPackageShop)
        .Call("SuccessPurchase", &PackageShopContainer::SuccessPurchase)
        .Call("FailPurchase", &PackageShopContainer::FailPurchase)
        .Call("CancelPurchase", &PackageShopContainer::CancelPurchase)
        .Call<PackageShopContainer, std::string>("EndCloudSave", &PackageShopContainer::EndCloudSave);
}

bool PackageShopContainer::PackageShopInitialize(int r) {
    const UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr || !shop_rules::ShouldOpenPackageShop(Prefs::GetBoolean(PrefsKeys::isFirstPlay, true),
                                                              *user, *GameDataBase::GetInstance(), r))
        return false;
    SetPackageShop();
    // SetPackageShop closes the shop again when every package is owned or hidden, so the real
    // state is returned instead of a plain true.
    return IsOpen();
}

bool PackageShopContainer::IsOpen() const {
    return node()->activeInHierarchy() && !node()->destroying();
}

int PackageShopContainer::EntryCount() const {
    int count = 0;
    // Rows marked for destruction can still hang under the grid after a rebuild. Skipping them
    // keeps old and new rows from being counted together.
    if (ui::Grid* grid = itemGrid.get())
        for (const auto& child : grid->node()->children())
            count += child->activeSelf() && !child->destroying() ? 1 : 0;
    return count;
}

void PackageShopContainer::SetPackageShop() {
    SetActive(node(), true);
    SetActive(mainObject.get(), true);
    ui::Grid* grid = itemGrid.get();
    if (grid == nullptr) return;
    engine::Engine& engine = engine::Engine::Current();
    // The old rows go first, so calling this again replaces the list instead of adding to it.
    lobby_ui::DestroyChildren(grid->node());
    const engine::Node* entryTemplate = engine.resources().LoadPrefab("Prefabs/UI/PackageItemContainer");
    int listed = 0;
    if (entryTemplate != nullptr) {
        for (const auto& [key, package] : GameDataBase::GetInstance()->packageDatase) {
            // Ownership is read afresh on each rebuild, which is how a package just bought drops
            // out of the list.
            if (!package || !package->isShow || Bought(*package)) continue;
            engine::Node* entry = engine.Instantiate(*entryTemplate, grid->node());
            entry->SetLocalScale(glm::vec3(1.0f));
            if (auto* item = entry->GetComponent<PackageItemContainer>())
                item->SetItem(*package, node(), "OnPurchase");
            ++listed;
        }
    } else {
        // Without the template nothing is listed, so the shop closes below.
        engine::Log::Error("PackageShopContainer: Prefabs/UI/PackageItemContainer is missing");
    }
    grid->Reposition();
    if (scrollView) scrollView->ResetPosition();
    // Nothing left to sell: the shop does not stay open empty.
    if (listed == 0) OnClose();
}

void PackageShopContainer::OnPurchaseEntry(engine::Node* entry) {
    // A node that is null or has no PackageItemContainer becomes null data, which OnPurchase
    // ignores.
    auto* item = entry != nullptr ? entry->GetComponent<PackageItemContainer>() : nullptr;
    OnPurchase(item != nullptr ? item->packageData : nullptr);
}

void PackageShopContainer::OnPurchase(const PackageData* packageData) {
    if (packageData == nullptr) return;
    // The list may be older than the user's data, so ownership is checked again before the store
    // is asked. The rebuild drops the row, and if it was the last one the shop closes while the
    // notice still appears.
    if (Bought(*packageData)) {
        SetPackageShop();
        Notice("UI_ReBuyPackageDesc");
        return;
    }
    purchasePackageData = packageData;
    // A request that is turned down at once gets no later answer to wait for, so the failure path
    // runs here and clears the pending package.
    if (!platform::Purchases::Get().Purchase(packageData->itemId)) FailPurchase();
}

void PackageShopContainer::SuccessPurchase() {
    purchasePackageData = nullptr;
    if (MainLobbyController* lobby = MainLobbyController::_instance.get()) lobby->UpdateUserInfo();
    // The success message and the rebuild are left to EndCloudSave here, so the player sees one
    // box that also carries the result of the save.
    if (LobbySeams::IsSignedIn()) {
        LobbySeams::CloudSave(node(), "EndCloudSave", true);
        return;
    }
    Notice("UI_BuyDialogSuccess");
    SetPackageShop();
}

void PackageShopContainer::EndCloudSave(std::string endCloudSaveResultDesc) {
    SetPackageShop();
    PopupDialogController::Create(
        StringDatabase::GetString("UI_DialogTitleMessage"),
        StringDatabase::GetString("UI_BuyDialogSuccess") + " \n" + endCloudSaveResultDesc, PopupType::MB_OK,
        nullptr, "", "");
}

void PackageShopContainer::FailPurchase() {
    purchasePackageData = nullptr;
    Notice("UI_PurchaseFail");
}

void PackageShopContainer::CancelPurchase() {
    purchasePackageData = nullptr;
    Notice("UI_PurchaseCancel");
}

// This only hides the node; the rows stay in the grid until the next SetPackageShop replaces them.
void PackageShopContainer::OnClose() {
    SetActive(node(), false);
}

}  // namespace rr
