#pragma once
#include <functional>
#include <string>
#include <vector>

#include "rules/PurchaseGrant.h"

namespace korvane {

// A consumable product as the store presents it.
struct StoreProduct {
    std::string id;           // the application identifier + ".supplies_base_1", ...
    std::string title;        // localized
    std::string description;  // localized
    std::string priceText;    // localized, with its currency ("$0.99")
    PurchasePayout payout;
};

// What the store reports about one purchase, on the main thread.
struct PurchaseResult {
    std::string productId;
    std::string transaction;  // the store's id for a paid purchase
    bool success = false;
    bool cancelled = false;   // the player backed out before paying
    std::string failureReason;
};

// The store the game sells through. The game only ever sees this interface, so a real store's
// client can fill it later; today the sandbox store does, charging no one. A paid purchase
// stays unfinished at the store until the game finishes it after granting it; unfinished
// purchases are reported again at the next start, so none is lost to a quit.
class PurchaseService {
public:
    using Listener = std::function<void(const PurchaseResult&)>;
    virtual ~PurchaseService() = default;

    virtual std::vector<StoreProduct> Products() const = 0;
    virtual const StoreProduct* FindProduct(const std::string& productId) const = 0;
    // Starts a purchase; false when it cannot start (an unknown product, another purchase
    // running). The result reaches the listener later, from Update.
    virtual bool Purchase(const std::string& productId) = 0;
    virtual bool purchasing() const = 0;
    // The game has granted the purchase: the store forgets it.
    virtual void FinishTransaction(const std::string& transaction) = 0;
    // Delivers results (and, at the first call, the unfinished purchases of earlier runs).
    virtual void Update(float deltaSeconds) = 0;

    void SetListener(Listener listener) { _listener = std::move(listener); }

protected:
    void Deliver(const PurchaseResult& result) {
        if (_listener) _listener(result);
    }

private:
    Listener _listener;
};

} // namespace korvane
