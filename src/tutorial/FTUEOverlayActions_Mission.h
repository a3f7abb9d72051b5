/*
 * Declares the steps for the leader choice and the combat, which differ in what ends them: a
 * screen event for the two listening steps, the close control for the other two. The listening
 * base drops its subscription on deactivation, so an overlay replaced early also stops waiting.
 */
#pragma once
#include "platform/Object.h"
#include "tutorial/FTUEOverlayActions.h"

namespace korvane {

class Modal_MissionCombat;
class Modal_NewMission_TeamSelection;

// The first mission's steps: choosing the leader, and the first combat.
class FTUEOverlayActions_MissionTeamSelect1 : public FTUEOverlayListeningActions {
public:
    // Read at activation, so it must be set by then; setting it later starts no listening until
    // the overlay is activated again.
    Ref<Modal_NewMission_TeamSelection> teamSelectionModal;
    void RequestActivate() override;
    void UserSelectedLeader();
    std::string TypeName() const override { return "FTUEOverlayActions_MissionTeamSelect1"; }
};

// Closing this one leads on to eCombat2 instead of ending the sequence.
class FTUEOverlayActions_Combat1 : public FTUEOverlayActions {
public:
    void RequestActivate() override { LogActivate(); }
    void RequestClose() override;
    std::string TypeName() const override { return "FTUEOverlayActions_Combat1"; }
};

class FTUEOverlayActions_Combat2 : public FTUEOverlayActions {
public:
    Ref<Modal_MissionCombat> combatModal;
    void RequestActivate() override { LogActivate(); }
    void RequestClose() override;
    std::string TypeName() const override { return "FTUEOverlayActions_Combat2"; }
};

class FTUEOverlayActions_Combat5 : public FTUEOverlayListeningActions {
public:
    Ref<Modal_MissionCombat> combatModal;
    void RequestActivate() override;
    void UserStartedCombat();
    std::string TypeName() const override { return "FTUEOverlayActions_Combat5"; }
};

} // namespace korvane
