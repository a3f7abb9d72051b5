/*
 * Keeps a scrolling list in step with the mission database. Awake connects the list to its scroll
 * view, Start measures the viewport and subscribes, and each rebuild then empties the list and
 * fills it from the offered and the in-progress missions. Each entry is made by AddNewWidget and
 * then given its mission through the widget type it turns out to hold.
 */
#include "screens/hub/GameTabHubWidgetController.h"

#include "content/MissionDB.h"
#include "platform/Node.h"
#include "rules/InstanceMission.h"
#include "screens/hub/GameTabHubWidgetContainer.h"
#include "screens/hub/GameTabHubWidget_MissionStatus.h"
#include "screens/hub/GameTabHubWidget_StartIndividualMission.h"
#include "ui/tabs/GameTab.h"
#include "ui/widgets/KineticScrollView.h"

namespace korvane {

Utility::ConditionalDebug GameTabHubWidgetController::DEBUG_HUB_SCROLLING{false, "HubScroll"};

void GameTabHubWidgetController::Awake() {
    widgetContent = _list.Connect(widgetScrollRect.get(), widgetDividerTemplate, widgetContainerTemplate);
}

void GameTabHubWidgetController::Start() {
    // The heights must be known before RebuildHub below, which sizes entries by them: a viewport
    // 1000 high gives widgets of 300 and dividers of 20.
    const float H = HubWidgetList::ViewportHeight(widgetScrollRect.get());
    hubDividerHeight = kDividerFactor * H;
    hubWidgetHeight = kWidgetFactor * H;
    Utility::ConditionalDebugLog(DEBUG_HUB_SCROLLING, "hubDividerHeight : " + std::to_string(hubDividerHeight));
    Utility::ConditionalDebugLog(DEBUG_HUB_SCROLLING, "hubWidgetHeight : " + std::to_string(hubWidgetHeight));
    // The callbacks look the controller up through the Ref on each call and do nothing when it
    // gives null.
    Ref<GameTabHubWidgetController> self = this;
    auto rebuild = [self] {
        if (auto* c = self.get()) c->RebuildHub();
    };
    _hooks.Subscribe(this, rebuild, rebuild);
    if (GameTab* tab = myGameTab.get()) _tabListener = tab->OnRequestActivate.Add(this, rebuild);
    RebuildHub();
}

void GameTabHubWidgetController::OnDestroy() {
    _hooks.Unsubscribe();
    _tabListener.Remove();
}

void GameTabHubWidgetController::Update(float) {
    HubListHooks::MatchWidth(widgetContent.get(), widgetScrollRect ? widgetScrollRect->node() : nullptr);
}

GameTabHubWidgetContainer* GameTabHubWidgetController::AddNewWidget(const GameTabHubWidget::Template& t) {
    return _list.AddNewWidget(t, hubWidgetHeight, hubDividerHeight);
}

void GameTabHubWidgetController::AddNewMissionWidget() { AddNewWidget(newMissionSubMenuTemplate); }

void GameTabHubWidgetController::RebuildHub() {
    ++_rebuilds;
    // Emptying comes first, or every rebuild would add the same missions again.
    _list.Empty();
    HubListHooks::MatchWidth(widgetContent.get(), widgetScrollRect ? widgetScrollRect->node() : nullptr);
    // An entry that could not be made, or that holds another widget type, is passed over without
    // stopping the loop.
    for (const auto& mission : MissionDB::GetOfferedMissions())
        if (auto* c = AddNewWidget(newMissionIndividualTemplate))
            if (auto* w = dynamic_cast<GameTabHubWidget_StartIndividualMission*>(c->myWidget())) w->ConnectMission(mission);
    for (const auto& mission : MissionDB::GetInProgressMissions())
        if (auto* c = AddNewWidget(missionStatusTemplate))
            if (auto* w = dynamic_cast<GameTabHubWidget_MissionStatus*>(c->myWidget())) w->ConnectMission(mission);
    if (Node* notice = emptyListNotice.get()) notice->SetActive(_list.widgets.empty());
}

} // namespace korvane
