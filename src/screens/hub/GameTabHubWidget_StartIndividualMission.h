#pragma once
#include <memory>

#include "core/Guid.h"
#include "screens/hub/GameTabHubWidget.h"

namespace korvane {

class Image;
class InstanceMission;
class Label;

// An offered mission in the hub's list: its picture, title, travel time and the supplies it
// needs. Tapping it opens the mission's details while it is still on offer.
class GameTabHubWidget_StartIndividualMission : public GameTabHubWidget {
public:
    Guid connectedMissionKey;
    Ref<Label> missionNameText, missionTimeText, etaText, missionSuppliesText, needsText;
    Ref<Image> missionIcon, suppliesIcon;

    void ConnectMission(const std::shared_ptr<InstanceMission>& proposedMission);
    void StartMissionRequested();

    static GameTabHubWidget* Build(Node* parent);
    std::string TypeName() const override { return "GameTabHubWidget_StartIndividualMission"; }
};

} // namespace korvane
