/*
 * Turns a paid receipt into goods on the main profile and answers the store with the result.
 * OnPurchaseComplete checks the list of granted ids, then the profile and tables, then the
 * product, and leaves the balances to CompleteInapp. The id list is read from the preferences on
 * each call, so a repeat is recognised after a restart too. Fresh grants, failures and
 * cancellations also clear the session's purchasing flag and reach the shop hook.
 */
#include "boot/InappListener.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "core/Common.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "profile/UserInfo.h"

namespace rr {
namespace {

// The parse runs without exceptions, so unreadable text comes back as a non-array value and
// becomes an empty list; callers can rely on getting an array.
nlohmann::json GrantedList() {
    engine::Preferences& store = engine::Engine::Current().preferences();
    nlohmann::json list =
        nlohmann::json::parse(store.GetString(InappListener::kGrantedKey, "[]"), nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}

bool Contains(const nlohmann::json& list, std::string_view id) {
    for (const auto& entry : list)
        if (entry.is_string() && entry.get<std::string>() == id) return true;
    return false;
}

// Stops at INT_MAX: with value INT_MAX - 5 and add 10, value exceeds INT_MAX - 10, so the
// overflowing sum is never computed. Zero or negative amounts change nothing.
int Added(int value, int add) {
    if (add <= 0) return value;
    return value > INT_MAX - add ? INT_MAX : value + add;
}

void PurchaseOver() {
    if (GameManager* session = GameManager::Instance()) session->isPurchasing = false;
}

}  // namespace

InappListener::ShopHook& InappListener::Shop() {
    static ShopHook hook;
    return hook;
}

bool InappListener::WasGranted(std::string_view transactionId) {
    return Contains(GrantedList(), transactionId);
}

bool InappListener::CompleteInapp(std::string_view productId) {
    UserInfo* user = Common::mainUserInfo.get();
    GameDataBase* data = GameDataBase::GetInstance();
    if (user == nullptr || data == nullptr) return false;
    // Fields are changed together and saved once, so the grant and its transaction id land in one write.
    if (const PackageData* package = data->GetPackageDataByItemID(productId);
        package && package->index >= 0) {
        // An index past the end of the owned flags sets no flag, yet the package's items, gold and
        // cash are still added.
        if (static_cast<std::size_t>(package->index) < user->package.size())
            user->package[static_cast<std::size_t>(package->index)] = true;
        user->noWindItemCount = Added(user->noWindItemCount, package->winditemvalue);
        user->zoomItemCount = Added(user->zoomItemCount, package->zoomitemvalue);
        user->gold = Added(user->gold, package->goldvalue);
        user->cash = Added(user->cash, package->cashvalue);
        user->SaveData();
        return true;
    }
    if (const ShopData* shop = data->GetShopDataByItemID(productId); shop && shop->index >= 0) {
        user->cash = Added(user->cash, shop->totalValue());
        user->SaveData();
        return true;
    }
    engine::Log::Error("InappListener_CompleteInapp Failed - " + std::string(productId));
    return false;
}

platform::GrantResult InappListener::OnPurchaseComplete(const platform::PurchaseReceipt& receipt) {
    engine::Preferences& store = engine::Engine::Current().preferences();
    nlohmann::json granted = GrantedList();
    // Comes before the readiness check, so a repeated receipt gets its answer even with no profile
    // loaded.
    if (Contains(granted, receipt.transactionId)) {
        // Granted in memory but not yet on disk (a failed save): hold the receipt until a save goes through.
        return store.dirty() ? platform::GrantResult::NotReady : platform::GrantResult::AlreadyGranted;
    }
    // An empty shop table means the data has not been loaded, so the product cannot be called
    // unknown yet.
    if (!Common::mainUserInfo || GameDataBase::GetInstance()->shopDatase.empty()) {
        return platform::GrantResult::NotReady;
    }
    const GameDataBase* data = GameDataBase::GetInstance();
    const PackageData* package = data->GetPackageDataByItemID(receipt.productId);
    const ShopData* shop = data->GetShopDataByItemID(receipt.productId);
    // Decided before the id is recorded, so an unknown product leaves nothing in the granted list.
    if ((package == nullptr || package->index < 0) && (shop == nullptr || shop->index < 0)) {
        engine::Log::Error("InappListener_CompleteInapp Failed - " + receipt.productId);
        PurchaseOver();
        if (Shop()) Shop()(receipt.productId, Outcome::Failed);
        return platform::GrantResult::Unknown;
    }
    granted.push_back(receipt.transactionId);
    // The id must be in the store before CompleteInapp runs, because the SaveData inside it writes
    // both out together.
    store.SetString(kGrantedKey, granted.dump());
    // The result can be ignored: the same lookups have just succeeded and the profile is present.
    CompleteInapp(receipt.productId);
    PurchaseOver();
    if (Shop()) Shop()(receipt.productId, Outcome::Granted);
    // A save that did not reach the disk keeps the receipt open; the store offers it again.
    return store.dirty() ? platform::GrantResult::NotReady : platform::GrantResult::Granted;
}

void InappListener::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    engine::Log::Warning("Purchase of " + productId + " failed: " + reason);
    PurchaseOver();
    if (Shop()) Shop()(productId, Outcome::Failed);
}

void InappListener::OnPurchaseCancelled(const std::string& productId) {
    PurchaseOver();
    if (Shop()) Shop()(productId, Outcome::Cancelled);
}

}  // namespace rr
