#pragma once
#include <string>
#include <vector>

#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class CombatCardController;
class Image;
class Label;
class Modal;
class Node;

// The last look before a launch: the travel time of the chosen team, the supplies it will
// take, the five troops and the tools handed to them. Launching spends the supplies and
// sends the team; back returns to team selection (which starts again), cancel to the hub.
class Modal_NewMission_Accept : public ModalBody {
public:
    static constexpr int kTeamSize = 5;

    Ref<Label> suppliesText, durationText, tipText;
    Ref<Node> suppliesTextBox;
    Ref<Image> missionIcon;
    Ref<Label> missionTitleText;
    // Where the card views go: one zone per troop and one per tool.
    std::vector<Ref<Node>> troopZones, toolZones;
    std::vector<Ref<CombatCardController>> troopCards, toolCards;
    std::vector<std::string> tipStrings;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override;
    void SelectAccept();
    void SelectBack();
    void SelectCancel();
    bool launched() const { return _launched; }
    std::string TypeName() const override { return "Modal_NewMission_Accept"; }

private:
    void CleanupCards();
    // Back (to team selection, which starts again) or to the hub; the tutorial keeps the
    // player here until the launch.
    void Leave(bool toTheHub);
    bool _launched = false;
};

} // namespace korvane
