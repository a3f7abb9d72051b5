#pragma once
#include <memory>

#include "core/Guid.h"
#include "core/Utility.h"
#include "screens/hub/GameTabHubWidget.h"

namespace korvane {

class Animator;
class Image;
class InstanceMission;
class Label;
class TimeSpanDisplay;

// A mission under way in the hub's list. It reads its mission every frame, so the countdown
// runs and the mission turns "READY" the moment its team arrives, without the list being
// made again. Tapping a ready mission brings the team in: straight to the debrief when
// there is nothing to fight, else to the combat.
class GameTabHubWidget_MissionStatus : public GameTabHubWidget {
public:
    static Utility::ConditionalDebug DEBUG_MISSION_STATUS_WIDGET;
    static constexpr const char* kReadyTrigger = "timerReady";

    Guid missionUID;
    Ref<Label> missionNameText, missionNonTimePhaseText;
    Ref<TimeSpanDisplay> missionTimePhaseText;
    Ref<Animator> highlightController;
    Ref<Image> missionIcon;
    Ref<Label> phaseCaption;  // what the team is doing ("EN ROUTE", "READY FOR ACTION")

    void ConnectMission(const std::shared_ptr<InstanceMission>& mission);
    void ConnectMission(const Guid& uid);
    void InfoAreaSelected();
    void NameAreaSelected();
    void Refresh();

    void Update(float deltaSeconds) override { Refresh(); }
    void OnEnable() override { Refresh(); }

    static GameTabHubWidget* Build(Node* parent);
    std::string TypeName() const override { return "GameTabHubWidget_MissionStatus"; }
};

} // namespace korvane
