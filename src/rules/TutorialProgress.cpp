/*
 * Works out from the store's flags which tutorial step is due, and finds a mission whose debrief
 * still waits. Opening such a debrief can clear the first combat flag, which moves FirstStepNeeded
 * on to a later step.
 */
#include "rules/TutorialProgress.h"

#include "content/MissionDB.h"
#include "rules/InstanceMission.h"
#include "state/UserData.h"

namespace korvane {

eTutorialStep TutorialProgress::FirstStepNeeded(const UserData& store) {
    // The order of these checks is the order of the tutorial: if both tools and troops are still
    // needed, tools are returned.
    if (store.ftue_needs_introAndFirstMissionLaunch()) return eTutorialStep::eIntroAndFirstMissionLaunch;
    if (store.ftue_needs_enterFirstCombat()) return eTutorialStep::eFirstCombat;
    if (store.ftue_needs_enterFirstTools()) return eTutorialStep::eFirstTools;
    if (store.ftue_needs_enterFirstSupplies()) return eTutorialStep::eFirstSupplies;
    if (store.ftue_needs_enterFirstTroops()) return eTutorialStep::eFirstTroops;
    return eTutorialStep::eNone;
}

std::shared_ptr<InstanceMission> TutorialProgress::MissionAwaitingDebrief() {
    // The first match in the order of the in-progress list wins.
    for (auto& m : MissionDB::GetInProgressMissions())
        if (m && m->missionState() == MissionState::eReadyForDebrief) return m;
    return nullptr;
}

void TutorialProgress::DebriefOpenedFromTheHub(UserData& store, const InstanceMission& mission) {
    // The flag is tested first so that the setter is not called again for a step already done.
    if (mission.ashgridCount() > 0 && store.ftue_needs_enterFirstCombat()) store.setFtue_needs_enterFirstCombat(false);
}

} // namespace korvane
