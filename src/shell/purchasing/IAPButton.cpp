/*
 * Keeps a list of the buttons that have started and offers each store result to them. A button
 * reacts only while it is waiting and the result names its product, so _waiting ties StartPurchase
 * to the later OnResult.
 */
#include "shell/purchasing/IAPButton.h"

#include <algorithm>
#include <vector>

#include "platform/Button.h"
#include "platform/Node.h"
#include "shell/purchasing/InAppPurchaseManager.h"

namespace korvane {

namespace {
std::vector<Ref<IAPButton>>& Live() {
    static std::vector<Ref<IAPButton>> buttons;
    return buttons;
}
} // namespace

void IAPButton::Start() {
    Live().push_back(Ref<IAPButton>(this));
}

bool IAPButton::StartPurchase() {
    PurchaseService* store = InAppPurchaseManager::Service();
    if (!store || _waiting) return false;
    if (!store->Purchase(productId)) return false;
    _waiting = true;
    return true;
}

void IAPButton::OnResult(const PurchaseResult& result) {
    if (!_waiting || result.productId != productId) return;
    // Cleared before the callbacks, so that an owner can start the purchase again from inside one.
    _waiting = false;
    if (result.success) {
        if (onPurchaseSucceded) onPurchaseSucceded(result.productId);
    } else if (onPurchaseFailed) {
        onPurchaseFailed(result.productId, result.failureReason);
    }
}

void IAPButton::BroadcastResult(const PurchaseResult& result) {
    auto& live = Live();
    std::erase_if(live, [](const Ref<IAPButton>& b) { return !b; });
    // A callback may lead to a new button, whose Start would grow the list under the loop.
    auto copy = live;
    for (auto& b : copy)
        if (IAPButton* button = b.get()) button->OnResult(result);
}

} // namespace korvane
