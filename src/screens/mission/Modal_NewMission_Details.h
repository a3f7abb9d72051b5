#pragma once
#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Image;
class Label;
class Modal;
class Node;

// An offered mission's briefing: its picture, title and story, and the supplies it takes
// against the supplies in camp. Accepting checks the camp can launch it (supplies first,
// then a team's worth of free troops) and goes on to team selection or to the refusal.
class Modal_NewMission_Details : public ModalBody {
public:
    Ref<Label> shortMissionDescriptionText;
    Ref<Label> longMissionDescriptionText;
    Ref<Label> supplyRequirementsText;
    Ref<Label> teamSizeText;
    Ref<Node> requirementsBox;
    Ref<Image> missionIcon;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectAccept();
    void SelectDecline();
    std::string TypeName() const override { return "Modal_NewMission_Details"; }
};

} // namespace korvane
