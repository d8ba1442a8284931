#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ReceiptStore.h"

namespace rr::platform {

// What the game does with a paid receipt. Granted: it is in the profile and saved. AlreadyGranted: this
// transaction was granted before (nothing given again). NotReady: there is no profile yet; the store offers
// it again later. Unknown: no product of the game has that id (logged, nothing granted).
enum class GrantResult { Granted, AlreadyGranted, NotReady, Unknown };

// The game's side of the purchase service.
class PurchaseListener {
  public:
    virtual ~PurchaseListener() = default;
    virtual GrantResult OnPurchaseComplete(const PurchaseReceipt& receipt) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason) = 0;
    virtual void OnPurchaseCancelled(const std::string& productId) = 0;
};

// What the game asks of the purchase service: start with its product ids and a listener, the price text of
// a product, a purchase request, and a restore that re-delivers paid receipts not yet granted.
class Purchases {
  public:
    virtual ~Purchases() = default;

    // The current engine's service (the local test store unless the platform installed another).
    static Purchases& Get();
    static void Install(std::unique_ptr<Purchases> service);

    virtual void Initialize(std::vector<std::string> productIds, std::vector<std::string> nonConsumableIds,
                            std::shared_ptr<PurchaseListener> listener) = 0;
    virtual bool isInitialized() const = 0;
    // The price the store shows for a product ("" when it has none).
    virtual std::string GetPrice(std::string_view productId) const = 0;
    // Starts a purchase; the listener hears how it ends. False when none could be started.
    virtual bool Purchase(std::string_view productId) = 0;
    virtual void Restore() = 0;
    // Offers every paid, ungranted receipt to the listener again (the game calls it once the profile is
    // loaded).
    virtual void DeliverPending() = 0;
};

}  // namespace rr::platform
