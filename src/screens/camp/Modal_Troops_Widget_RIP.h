#pragma once
#include <memory>

#include "ui/widgets/RIPCarouselPlaque.h"

namespace korvane {

class InstanceCard;
class Label;
class Node;

// A fallen troop's plaque in the troop overview's roll: the name, and the suit and rank
// the troop fell with.
class Modal_Troops_Widget_RIP : public RIPCarouselPlaque {
public:
    Ref<Label> troopNameText;
    Ref<Label> troopDetailText;

    void ConnectTroop(const std::shared_ptr<InstanceCard>& deadTroop);
    void BindTroop(const std::shared_ptr<InstanceCard>& troop) override { ConnectTroop(troop); }

    static Modal_Troops_Widget_RIP* Build(Node* parent, const std::string& name);
    std::string TypeName() const override { return "Modal_Troops_Widget_RIP"; }
};

} // namespace korvane
