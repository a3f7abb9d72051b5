/*
 * Runs the first mission's steps in two ways: MissionTeamSelect1 and Combat5 wait for an event
 * from their screen, while Combat1 and Combat2 go on from the close control. A waiting step
 * subscribes on activation and unsubscribes as soon as its event arrives.
 */
#include "tutorial/FTUEOverlayActions_Mission.h"

#include "screens/mission/Modal_MissionCombat.h"
#include "screens/mission/Modal_NewMission_TeamSelection.h"
#include "tutorial/FTUEOverlayManager.h"

namespace korvane {

namespace {
// A second to see the leader step forward before the volunteers are explained.
constexpr float kAfterLeaderSeconds = 1.0f;
} // namespace

void FTUEOverlayActions_MissionTeamSelect1::RequestActivate() {
    LogActivate();
    // With no screen set there is nothing to subscribe to, and this step never moves on by itself.
    if (auto* screen = teamSelectionModal.get())
        ListenTo(screen->onLeaderSelected, &FTUEOverlayActions_MissionTeamSelect1::UserSelectedLeader);
}

void FTUEOverlayActions_MissionTeamSelect1::UserSelectedLeader() {
    Log("FTUEOverlayActions_MissionTeamSelect1 UserSelectedLeader");
    // Comes before the bridge so that choosing another leader during the one-second wait cannot
    // ask for eMissionTeamSelect2 a second time.
    StopListening();
    if (auto* m = FTUEOverlayManager::Instance())
        m->BridgeFTUE(kAfterLeaderSeconds, eFTUEOverlays::eMissionTeamSelect2);
}

void FTUEOverlayActions_Combat1::RequestClose() {
    Log("FTUEOverlayActions_Combat1 RequestClose");
    Show(eFTUEOverlays::eCombat2);
}

void FTUEOverlayActions_Combat2::RequestClose() {
    Log("FTUEOverlayActions_Combat2 RequestClose");
    HideThisOverlay();
}

void FTUEOverlayActions_Combat5::RequestActivate() {
    LogActivate();
    if (auto* screen = combatModal.get())
        ListenTo(screen->onStartCombatSelected, &FTUEOverlayActions_Combat5::UserStartedCombat);
}

void FTUEOverlayActions_Combat5::UserStartedCombat() {
    Log("FTUEOverlayActions_Combat5 UserStartedCombat");
    StopListening();
    HideThisOverlay();
}

} // namespace korvane
