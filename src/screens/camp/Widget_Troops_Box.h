#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"

namespace korvane {

class Label;
class Node;

// One offer of the troop store: a pack recipe for a number of supplies.
class Widget_Troops_Box : public Component {
public:
    Ref<Label> priceText;
    Ref<Label> titleText;
    Ref<Label> descriptionText;
    std::string offeredPackID;
    int offeredPackCost = 0;
    std::function<void(Widget_Troops_Box*)> OnSelectPurchase;

    // A box under `parent`, its purchase control named SelectPurchase.
    static Widget_Troops_Box* Build(Node* parent, const std::string& name);

    void SetOffer(const std::string& lootboxid, int supplyCost, const std::string& boxname,
                  const std::string& description);
    void SelectPurchase();
    std::string TypeName() const override { return "Widget_Troops_Box"; }
};

} // namespace korvane
