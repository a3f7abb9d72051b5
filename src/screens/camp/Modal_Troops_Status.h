#pragma once
#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Label;
class Modal;
class Node;
class RIPCarousel;

// The troop overview: how many troops the camp has, how many are home and how many away, the
// roll of the fallen, and the way to the recruitment store.
class Modal_Troops_Status : public ModalBody {
public:
    Ref<Label> troopCountLabel;
    Ref<Label> atHomeLabel;
    Ref<Label> onMissionLabel;
    Ref<RIPCarousel> ripCarousel; // the roll of the fallen
    Ref<Node> noFallenNote;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override;
    void SelectRecruit();
    void SelectBack();
    std::string TypeName() const override { return "Modal_Troops_Status"; }
};

} // namespace korvane
