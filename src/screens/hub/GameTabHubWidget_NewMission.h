#pragma once
#include "screens/hub/GameTabHubWidget.h"

namespace korvane {

// A single button that opens the new-mission screen.
class GameTabHubWidget_NewMission : public GameTabHubWidget {
public:
    void StartNewMissionRequested();
    static GameTabHubWidget* Build(Node* parent);
    std::string TypeName() const override { return "GameTabHubWidget_NewMission"; }
};

} // namespace korvane
