#pragma once
#include <functional>
#include <string>

#include "core/Utility.h"
#include "platform/Component.h"

namespace korvane {

class IAPButton;
class Label;
class Node;

// One supplies product on the supplies screen: its description and price, the store's
// purchase button, and the free introductory package the tutorial offers in its place.
class Widget_Supplies_Box : public Component {
public:
    static Utility::ConditionalDebug DEBUG_IAP_BUTTON;

    Ref<IAPButton> inAppPurchaseButton;
    Ref<Node> inAppPurchaseFTUEFreeButton;
    Ref<Label> priceText;
    Ref<Label> offerText;
    Ref<Label> titleText;
    std::function<void()> OnSelectFTUEPurchase;
    std::function<void(Widget_Supplies_Box*)> OnSelectPurchase;
    std::function<void(const std::string&)> OnPurchaseSucceded;
    std::function<void(const std::string&, const std::string&)> OnPurchaseFailed;

    static Widget_Supplies_Box* Build(Node* parent, const std::string& name);

    void SetOffer(const std::string& productKey);
    void SelectFTUEPurchase();
    void SelectPurchase();
    void PurchaseSucceded(const std::string& productPurchased);
    void PurchaseFailed(const std::string& productFailed, const std::string& failureReason);
    // The tutorial's free package instead of the purchase.
    void ShowFreePackage(const std::string& offer);
    std::string TypeName() const override { return "Widget_Supplies_Box"; }
};

} // namespace korvane
