#pragma once
#include "ui/ModalBody.h"

namespace korvane {

class Modal;
class Node;

// The developers' screen, reachable only with the debug options on: the card catalogue,
// a daily reward on demand, the troop store, troops lost, supplies found or spent, travel skipped.
class Modal_Debug_Top : public ModalBody {
public:
    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override {}
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectBack();
    void SelectExamineCards();
    void RequestDailyPlayFlow();
    void OpenTroopStore();
    void KillSomeTroops();
    void GetSomeSupplies();
    void SpendAllSupplies();
    void SkipTravelTime();
    std::string TypeName() const override { return "Modal_Debug_Top"; }
};

} // namespace korvane
