#pragma once
#include <string>

#include "ui/ModalBody.h"

namespace korvane {

class Modal;
class Node;

// The developers' screen, reachable only with the debug options on: the card catalogue,
// a daily reward on demand, troops lost, supplies found, travel skipped, and the backend's
// title data asking for an update (offered or required) as a new release would.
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
    void OfferClientUpdate();
    void RequireClientUpdate();
    // A version above this build's: the next major one.
    static std::string NextMajorVersion(const std::string& version);
    std::string TypeName() const override { return "Modal_Debug_Top"; }
};

} // namespace korvane
