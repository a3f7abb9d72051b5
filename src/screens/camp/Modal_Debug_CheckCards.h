#pragma once
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class BaseCard;
class CombatCardController;
class Label;
class Modal;
class Node;

// The developers' card check: every card of the catalogue, one at a time, as its card view
// draws it (a fresh copy with a rolled rank), to look over the art and the texts.
class Modal_Debug_CheckCards : public ModalBody {
public:
    Ref<Node> displayZone;
    Ref<Label> detailText;
    std::vector<std::shared_ptr<const BaseCard>> listOfAllCards;
    int currentDisplayed = 0;
    Ref<CombatCardController> currentCardView;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override;
    void SelectNext();
    void SelectPrev();
    void SelectBack();
    std::string TypeName() const override { return "Modal_Debug_CheckCards"; }

private:
    void ListCatalogueOnce();
    void ShowCurrent();
};

} // namespace korvane
