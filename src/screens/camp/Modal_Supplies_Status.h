/*
 * Declares a modal whose zones, product keys and boxes are parallel lists: index i means the same
 * offer in all three. Build fills the zones, Awake the keys, and each entry builds the boxes anew.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/Object.h"
#include "ui/FTUEOverlayTypes.h"
#include "ui/ModalBody.h"

namespace korvane {

class Image;
class Modal;
class Node;
class Widget_Supplies_Box;

// The supplies screen: the three supply products of the store, or, during the tutorial, a
// free introductory package.
class Modal_Supplies_Status : public ModalBody {
public:
    // The handlers switch the image's node, not the image itself, to block or free the screen.
    Ref<Image> inputBlocker;
    std::vector<Ref<Node>> widgetZones;
    std::vector<Ref<Widget_Supplies_Box>> widgets;
    std::vector<std::string> productKeys;

    static Modal* Build(Node* modalLayer);

    void Awake() override;
    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override;
    void AdjustForFTUEPhase(eFTUEOverlays phase);
    void SelectBack();
    void SelectFTUESupplyPackage();
    void SelectSupplyPackage(Widget_Supplies_Box* choice);
    void PackagePurchaseSuccess(const std::string& purchasedProduct);
    void PackagePurchaseFailure(const std::string& purchasedProduct, const std::string& failureReason);
    std::string TypeName() const override { return "Modal_Supplies_Status"; }

private:
    void DestroyWidgets();
    // Lets the free package be taken at most once per visit; each entry clears it.
    bool _freeTaken = false;
};

} // namespace korvane
