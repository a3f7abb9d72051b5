#pragma once

namespace korvane {

class UserData;

// The tutorial's steps in the order the hub's Base tab offers them: the first one the store
// still needs is the one shown, and the steps after it wait for it.
enum class eTutorialStep { eNone, eIntroAndFirstMissionLaunch, eFirstCombat, eFirstTools, eFirstSupplies, eFirstTroops };

class TutorialProgress {
public:
    static eTutorialStep FirstStepNeeded(const UserData& store);
};

} // namespace korvane
