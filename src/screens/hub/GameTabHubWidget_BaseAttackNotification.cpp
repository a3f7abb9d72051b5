/*
 * Opens the details of the connected mission, looked up by key at the tap itself, so one that is
 * gone or no longer on offer opens nothing.
 */
#include "screens/hub/GameTabHubWidget_BaseAttackNotification.h"

#include "content/MissionDB.h"
#include "rules/InstanceMission.h"
#include "ui/ModalManager.h"

namespace korvane {

void GameTabHubWidget_BaseAttackNotification::StartRequested() {
    auto mission = MissionDB::GetInstanceMission(connectedMissionKey);
    if (!mission || mission->missionState() != MissionState::eOffered) return;
    if (ModalManager* modals = ModalManager::Instance()) modals->PushModalWithRecord(eModals::eNewMission_Details, mission);
}

} // namespace korvane
