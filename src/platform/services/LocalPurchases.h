#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/services/Purchases.h"
#include "platform/services/ReceiptStore.h"

namespace rr::platform {

// A store that stays on this machine and says so: a purchase opens a full-screen confirmation that it is a
// test store and no money is charged (Buy / Cancel). Receipts live in the data folder; each is granted once
// by its transaction id, and one paid but never granted (the game was killed in between) is granted at the
// next start. Headless, tests choose each outcome.
class LocalPurchases : public Purchases {
  public:
    enum class Outcome { AskPlayer, Buy, Cancel, Fail };

    explicit LocalPurchases(std::filesystem::path receiptsFile = {});

    // What the next purchase does without asking (AskPlayer shows the confirmation).
    Outcome nextOutcome = Outcome::AskPlayer;

    // Prices shown for the products, from the game's data.
    void SetLocalPrices(std::map<std::string, std::string> prices) { prices_ = std::move(prices); }

    void Initialize(std::vector<std::string> productIds, std::vector<std::string> nonConsumableIds,
                    std::shared_ptr<PurchaseListener> listener) override;
    bool isInitialized() const override { return initialized_; }
    std::string GetPrice(std::string_view productId) const override;
    bool Purchase(std::string_view productId) override;
    void Restore() override { DeliverPending(); }
    void DeliverPending() override;

    // The player's buttons on the confirmation.
    void ConfirmBuy();
    void ConfirmCancel();
    bool isConfirming() const { return static_cast<bool>(screen_); }

    // The payment alone: a new receipt, saved but not yet offered to the game (what a kill right after
    // paying leaves behind). Null when the receipt could not be saved.
    const PurchaseReceipt* RecordPayment(std::string_view productId);
    ReceiptStore& receipts() { return store_; }

  private:
    bool Known(std::string_view productId) const;
    void Deliver(const PurchaseReceipt& receipt);
    void CloseScreen();
    void OpenConfirmation(const std::string& productId);

    ReceiptStore store_;
    bool loaded_ = false;
    bool initialized_ = false;
    std::vector<std::string> productIds_;
    std::shared_ptr<PurchaseListener> listener_;
    std::map<std::string, std::string> prices_;
    std::string pendingProduct_;
    engine::Ref<engine::Node> screen_;
    int counter_ = 0;
};

}  // namespace rr::platform
