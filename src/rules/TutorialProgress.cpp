#include "rules/TutorialProgress.h"

#include "state/UserData.h"

namespace korvane {

eTutorialStep TutorialProgress::FirstStepNeeded(const UserData& store) {
    if (store.ftue_needs_introAndFirstMissionLaunch()) return eTutorialStep::eIntroAndFirstMissionLaunch;
    if (store.ftue_needs_enterFirstCombat()) return eTutorialStep::eFirstCombat;
    if (store.ftue_needs_enterFirstTools()) return eTutorialStep::eFirstTools;
    if (store.ftue_needs_enterFirstSupplies()) return eTutorialStep::eFirstSupplies;
    if (store.ftue_needs_enterFirstTroops()) return eTutorialStep::eFirstTroops;
    return eTutorialStep::eNone;
}

} // namespace korvane
