#pragma once
#include "core/Guid.h"
#include "screens/hub/GameTabHubWidget.h"

namespace korvane {

class Label;

// A notice of an attack on the camp, naming the mission that answers it; tapping it opens
// the mission while it is on offer. No list places it yet.
class GameTabHubWidget_BaseAttackNotification : public GameTabHubWidget {
public:
    Guid connectedMissionKey;
    Ref<Label> missionNameText, missionTimeText;
    void StartRequested();
    std::string TypeName() const override { return "GameTabHubWidget_BaseAttackNotification"; }
};

} // namespace korvane
