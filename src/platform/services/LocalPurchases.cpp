/*
 * Runs purchases against receipts kept on this machine. Purchase either asks the player or follows
 * nextOutcome, and both ways of buying go through RecordPayment, which saves an ungranted receipt,
 * and then Deliver, which offers it to the listener and marks it granted unless the answer is
 * NotReady. DeliverPending offers the ungranted receipts again, but only after Initialize. The
 * receipts file is read once, by whichever of Initialize and RecordPayment runs first.
 */
#include "platform/services/LocalPurchases.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "platform/services/ServiceScreen.h"

namespace rr::platform {

LocalPurchases::LocalPurchases(std::filesystem::path receiptsFile)
    : store_(receiptsFile.empty() ? engine::Paths::DataDir() / "receipts.json" : std::move(receiptsFile)) {}

void LocalPurchases::Initialize(std::vector<std::string> productIds, std::vector<std::string>,
                                std::shared_ptr<PurchaseListener> listener) {
    productIds_ = std::move(productIds);
    listener_ = std::move(listener);
    // A repeated Initialize swaps the ids and the listener but keeps the receipts in memory, since
    // Load would clear them and read the file again. The flag is set even when Load reports
    // damage; the store then carries on empty.
    if (!loaded_) {
        store_.Load();
        loaded_ = true;
    }
    initialized_ = true;
}

bool LocalPurchases::Known(std::string_view productId) const {
    return std::find(productIds_.begin(), productIds_.end(), productId) != productIds_.end();
}

std::string LocalPurchases::GetPrice(std::string_view productId) const {
    auto found = prices_.find(std::string(productId));
    return found != prices_.end() ? found->second : std::string();
}

// The result tells whether the request was taken, not whether anything was bought. An unknown
// product returns true and the listener hears the failure; false means not initialized, or a
// confirmation is still open.
bool LocalPurchases::Purchase(std::string_view productId) {
    if (!initialized_ || isConfirming()) return false;
    const std::string id(productId);
    if (!Known(id)) {
        if (listener_) listener_->OnPurchaseFailed(id, "unknown product");
        return true;
    }
    switch (nextOutcome) {
        case Outcome::AskPlayer:
            pendingProduct_ = id;
            OpenConfirmation(id);
            return true;
        case Outcome::Cancel:
            if (listener_) listener_->OnPurchaseCancelled(id);
            return true;
        case Outcome::Fail:
            if (listener_) listener_->OnPurchaseFailed(id, "the test store was told to fail");
            return true;
        case Outcome::Buy:
            break;
    }
    if (const PurchaseReceipt* receipt = RecordPayment(id)) {
        // Passes a copy because the pointer leads into the store's vector. A listener that records
        // another payment could make that vector reallocate, and Deliver still reads the receipt
        // after the listener returns.
        Deliver(PurchaseReceipt(*receipt));
    } else if (listener_) {
        listener_->OnPurchaseFailed(id, "the receipt could not be saved: " + store_.lastError());
    }
    return true;
}

const PurchaseReceipt* LocalPurchases::RecordPayment(std::string_view productId) {
    if (!loaded_) {
        store_.Load();
        loaded_ = true;
    }
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    PurchaseReceipt receipt;
    receipt.transactionId =
        "local-" + std::to_string(now) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_);
    receipt.productId = std::string(productId);
    // Copied now, because the receipt is moved into the store on the next line and the id is
    // needed to find it there.
    const std::string id = receipt.transactionId;
    if (!store_.Add(std::move(receipt))) return nullptr;
    // The receipt is on disk before the game hears of it, so a kill in between loses nothing.
    if (!store_.Save()) return nullptr;
    return store_.Find(id);
}

void LocalPurchases::Deliver(const PurchaseReceipt& receipt) {
    if (!listener_) return;
    switch (listener_->OnPurchaseComplete(receipt)) {
        case GrantResult::NotReady:
            engine::Log::Info("Purchases: " + receipt.transactionId + " waits for the profile");
            // Returns before MarkGranted, so the receipt stays ungranted and DeliverPending will
            // offer it again.
            return;
        case GrantResult::Unknown:
            engine::Log::Warning("Purchases: " + receipt.productId + " matches no product; nothing granted");
            // Falls through to being marked granted, otherwise a receipt without a product would
            // be offered again at every start.
            break;
        case GrantResult::Granted:
        case GrantResult::AlreadyGranted:
            break;
    }
    // Marked only after the listener has answered. A kill in between leaves the receipt ungranted,
    // so the listener can see the same transaction twice and must recognise it by its id.
    store_.MarkGranted(receipt.transactionId);
    store_.Save();
}

void LocalPurchases::DeliverPending() {
    if (!initialized_) return;
    // Ungranted returns copies, so Deliver can change the store during the loop.
    for (const PurchaseReceipt& receipt : store_.Ungranted())
        Deliver(receipt);
}

void LocalPurchases::ConfirmBuy() {
    if (!isConfirming()) return;
    // The product is taken out and the screen closed before the listener is called, so the
    // listener can start another purchase; Purchase refuses while screen_ is set.
    const std::string id = std::exchange(pendingProduct_, {});
    CloseScreen();
    if (const PurchaseReceipt* receipt = RecordPayment(id)) {
        Deliver(PurchaseReceipt(*receipt));
    } else if (listener_) {
        listener_->OnPurchaseFailed(id, "the receipt could not be saved: " + store_.lastError());
    }
}

void LocalPurchases::ConfirmCancel() {
    if (!isConfirming()) return;
    const std::string id = std::exchange(pendingProduct_, {});
    CloseScreen();
    if (listener_) listener_->OnPurchaseCancelled(id);
}

void LocalPurchases::CloseScreen() {
    if (engine::Node* node = screen_.get()) engine::Destroy(node);
    screen_.reset();
}

void LocalPurchases::OpenConfirmation(const std::string& productId) {
    engine::Node* root = ServiceScreen::Open("TestStoreScreen", 100000);
    ServiceScreen::AddLabel(root, "Title", ServiceText("UI_TestStoreTitle", "Test Store"), {0, 300}, 52);
    ServiceScreen::AddLabel(root, "Product", productId, {0, 170}, 30);
    ServiceScreen::AddLabel(root, "Price", GetPrice(productId), {0, 110}, 40);
    ServiceScreen::AddLabel(
        root, "Note",
        ServiceText("UI_TestStoreDesc",
                    "This is a test store.\nNo money is charged;\nthe item is granted as if "
                    "bought."),
        {0, -20}, 28, 640);
    ServiceScreen::AddButton(root, "BuyButton", ServiceText("UI_TestStoreBuy", "Buy"), {-160, -240},
                             [this] { ConfirmBuy(); });
    ServiceScreen::AddButton(root, "CancelButton", ServiceText("UI_DialogBox_Cancel", "Cancel"), {160, -240},
                             [this] { ConfirmCancel(); });
    // From here isConfirming is true, which blocks further purchases and lets ConfirmBuy and
    // ConfirmCancel act.
    screen_ = root;
}

}  // namespace rr::platform
