#pragma once
#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class CombatCardController;
class Label;
class Modal;
class Node;

// One troop up close, opened from the roster: the card large, with what its suit is strong
// and weak against and where the troop is now.
class Modal_Troop_Closeup : public ModalBody {
public:
    Ref<Node> displayZone;
    Ref<CombatCardController> currentDisplayedCombatCardController;
    Ref<Label> suitText;
    Ref<Label> strengthsText;
    Ref<Label> statusText;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override;
    void SelectBack();
    std::string TypeName() const override { return "Modal_Troop_Closeup"; }

private:
    void DestroyCardView();
};

} // namespace korvane
