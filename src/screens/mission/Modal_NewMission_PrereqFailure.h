#pragma once
#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Image;
class Label;
class Modal;
class Node;

// The launch refused: the camp lacks the supplies (named first) or the free troops for the
// mission, and by how many. Declining goes back to the hub.
class Modal_NewMission_PrereqFailure : public ModalBody {
public:
    Ref<Label> shortFailureReasonText;
    Ref<Label> longFailureReasonText;
    Ref<Image> missionIcon;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectDecline();
    // There is nothing to accept on a refusal.
    void SelectAccept() {}
    std::string TypeName() const override { return "Modal_NewMission_PrereqFailure"; }
};

} // namespace korvane
