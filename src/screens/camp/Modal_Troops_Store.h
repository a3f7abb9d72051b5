/*
 * Declares the bodies of three modals for spending supplies on troop packs. Each has a static
 * Build that takes the modal layer and returns the Modal, and each overrides RefreshOnEachEntry
 * for the work of an entry. Both deactivation hooks are overridden with empty bodies, so leaving
 * one of these modals does no work through them.
 */
#pragma once
#include <vector>

#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Label;
class Modal;
class Node;
class Widget_Troops_Box;

// The troop store: three packs of cards for supplies.
class Modal_Troops_Store : public ModalBody {
public:
    std::vector<Ref<Widget_Troops_Box>> saleWidgets;

    static Modal* Build(Node* modalLayer);

    void Start() override;
    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    // The signature fits Widget_Troops_Box::OnSelectPurchase, which passes the tapped box; the
    // pack ID and cost are read from its offeredPackID and offeredPackCost fields.
    void SelectRecruit(Widget_Troops_Box* selectedOfferBox);
    void SelectBack();
    std::string TypeName() const override { return "Modal_Troops_Store"; }
};

// "Spend these supplies on this pack?"
class Modal_Troops_Store_Confirmation : public ModalBody {
public:
    Ref<Label> messageText;
    static Modal* Build(Node* modalLayer);
    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectYes();
    void SelectBack();
    std::string TypeName() const override { return "Modal_Troops_Store_Confirmation"; }

private:
    bool _bought = false;
};

// Not enough supplies: offers the supplies screen instead.
class Modal_Troops_Store_CantAfford : public ModalBody {
public:
    Ref<Label> messageText;
    static Modal* Build(Node* modalLayer);
    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectYes();
    void SelectBack();
    std::string TypeName() const override { return "Modal_Troops_Store_CantAfford"; }
};

} // namespace korvane
