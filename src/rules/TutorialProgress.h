#pragma once
#include <memory>

namespace korvane {

class InstanceMission;
class UserData;

// The tutorial's steps in the order the hub's Base tab offers them: the first one the store
// still needs is the one shown, and the steps after it wait for it.
enum class eTutorialStep {
    eNone,
    eIntroAndFirstMissionLaunch,
    eFirstCombat,
    eFirstTools,
    eFirstSupplies,
    eFirstTroops
};

class TutorialProgress {
public:
    static eTutorialStep FirstStepNeeded(const UserData& store);

    // A mission back from its fight (or resolved without one) whose debrief has not been seen,
    // or null. The tutorial leads there before its next step: a game closed during a debrief
    // comes back to it.
    static std::shared_ptr<InstanceMission> MissionAwaitingDebrief();

    // The hub opens the debrief of a mission waiting for it. A mission that met machines was
    // fought to its end, so the first combat is over even when the game was closed before the
    // combat's Finished control (which normally marks it).
    static void DebriefOpenedFromTheHub(UserData& store, const InstanceMission& mission);
};

} // namespace korvane
