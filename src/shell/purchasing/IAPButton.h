#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"
#include "shell/purchasing/PurchaseService.h"

namespace korvane {

// The store's purchase button: carries a product, starts its purchase when clicked, and
// tells its owner how that purchase ended. It sits beside a Button on the same node.
class IAPButton : public Component {
public:
    std::string productId;
    std::function<void(const std::string& product)> onPurchaseSucceded;
    std::function<void(const std::string& product, const std::string& reason)> onPurchaseFailed;

    // Starts the purchase; false when the store would not start it.
    bool StartPurchase();
    bool waiting() const { return _waiting; }

    void Start() override;
    std::string TypeName() const override { return "IAPButton"; }

    // The manager tells every button how a purchase ended: a failure at once, a success once
    // it is granted (so the button's owner finds the granted pack).
    static void BroadcastResult(const PurchaseResult& result);

private:
    void OnResult(const PurchaseResult& result);
    bool _waiting = false;
};

} // namespace korvane
