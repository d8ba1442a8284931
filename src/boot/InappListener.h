#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/Purchases.h"

namespace rr {

// Grants what the store reports paid, by product id: a package first, then a dia pack. Each transaction is
// granted once: its id is written into the same store save as the profile change, so a kill at any moment
// leaves either both or neither. With no profile loaded yet the receipt waits (the store offers it again).
class InappListener : public platform::PurchaseListener {
  public:
    enum class Outcome { Granted, Failed, Cancelled };
    // The open shop's part (success popup, relisting); filled by the lobby when it exists.
    using ShopHook = std::function<void(const std::string& productId, Outcome outcome)>;
    static ShopHook& Shop();

    platform::GrantResult OnPurchaseComplete(const platform::PurchaseReceipt& receipt) override;
    void OnPurchaseFailed(const std::string& productId, const std::string& reason) override;
    void OnPurchaseCancelled(const std::string& productId) override;

    // Whether a transaction reached the saved profile.
    static bool WasGranted(std::string_view transactionId);
    // Grants a product to the main profile (no transaction bookkeeping); false when it names nothing.
    static bool CompleteInapp(std::string_view productId);

    // The store entry holding granted transaction ids.
    static constexpr std::string_view kGrantedKey = "InappGrantedTransactions";
};

}  // namespace rr
